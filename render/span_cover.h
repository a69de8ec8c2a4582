#pragma once

// The cover of a row's span up to the middle of one of its pixels, as the
// edge walk splits a span over the pixels between its first and its last.

namespace penwick {

// The span runs from column position d to e (d < e) with cover c (either
// sign) and g = 1 / (e - d). Pixel i (between the first and the last) gets
// the truncation of P(i) - sum, where P(i) = ((i + 0.5) - d) x c x g in
// double precision and sum is what the pixels before it got. That is the
// difference of two truncations, spanCoverThrough(i) - spanCoverThrough(i - 1):
//
// - |P(i)| does not decrease with i (each rounded operation is monotone), and
//   the first pixel's truncated share (h + 1 - d)^2 / 2 x c x g stays below
//   P(h + 1), which is about (h + 1.5 - d) x c x g, by at least half a pixel's
//   worth, far more than any rounding. So by induction sum is the truncation
//   of the previous P (or the first share), of the same sign as P(i) and no
//   larger in magnitude.
// - P(i) - sum is then exact in double: both are multiples of P(i)'s last
//   bit (sum is an integer, and zero when |P(i)| < 1), and the difference
//   is no larger than |P(i)|.
// - With P >= sum >= 0, trunc(P - sum) = floor(P) - sum = trunc(P) - sum;
//   likewise with P <= sum <= 0 through the ceiling.
//
// Computed this way the pixels of a span no longer wait on one another.
inline int spanCoverThrough(int i, double d, int c, double g) {
    return int(((i + 0.5) - d) * c * g);
}

}  // namespace penwick
