// Cutting edges into exact-area cells: every edge is cut at each pixel row it
// crosses, and inside a row the area right of the edge is split over the
// pixels it passes. The per-row formulas are evaluated afresh for every row
// (never stepped incrementally), in double precision, with the truncations
// toward zero that fix the exact pixel values.

#include <algorithm>
#include <cassert>
#include <utility>

#include "render/biased_floor.h"
#include "render/coverage_store.h"
#include "render/edge_cutter.h"
#include "render/span_cover.h"

namespace penwick {

namespace {

// One fully covered pixel row of an edge: 256, shifted left by 8 bits.
constexpr int kFullCover = 256 << 8;

}  // namespace

// The edge crosses `row` from column position xa to xb; the pixels right of
// it gain `cover`, split exactly by area.
// Inlined into its one caller, which runs it for every row of every edge.
__attribute__((always_inline)) inline void CoverageStore::EdgeCutter::rowSpan(double xa, double xb,
                                                                              int row,
                                                                              int cover) const {
    const double d = std::min(xa, xb);
    const double e = std::max(xa, xb);
    const Row cells = rowAt(row);
    // Most spans lie inside the buffer and the band, a column or more from
    // the right side, so none of their cells needs clamping.
    if (d >= 0 && e < columns_ - 1.0) {
        const int h = biasedFloor(d);
        const int k = biasedFloor(e);
        // The sweep will blend the pixel of the span's first cell (see
        // prepare).
        __builtin_prefetch(target_ + row * targetStride_ + h * targetBytes_, 1, 1);
        if (unsigned(h - left_) < stride_ && unsigned(k - left_) < stride_)
            return spanInside(cells, d, e, h, k, cover);
    } else {
        const int first = d < 0 ? 0 : d >= columns_ ? columns_ - 1 : int(d);
        __builtin_prefetch(target_ + row * targetStride_ + first * targetBytes_, 1, 1);
    }
    spanAnywhere(cells, d, e, cover);
}

// A span whose cells h ... k all lie in the buffer and the band. The cells
// are those of spanAnywhere; the cells between the first and the last are
// computed without the running sum (see span_cover.h), so they do not wait
// on one another.
__attribute__((always_inline)) inline void CoverageStore::EdgeCutter::spanInside(Row cells,
                                                                                 double d, double e,
                                                                                 int h, int k,
                                                                                 int c) const {
    const unsigned first = unsigned(h - left_);
    if (h == k || (k == h + 1 && e < k))
        return addAt(cells, first, int(((h + 1) - (d + e) / 2) * c), c);
    const double g = reciprocalOf(e - d);
    const double a = (h + 1) - d;
    int sum = int(a * a * g * 0.5 * c);
    addAt(cells, first, sum, sum);
    unsigned local = first + 1;
    for (int i = h + 1; i < k; ++i, ++local) {
        const int through = spanCoverThrough(i, d, c, g);
        addAt(cells, local, through - sum, through - sum);
        sum = through;
    }
    // The last cell's cover may be all used up while its area is not quite
    // zero; such a cell is left alone, as `add` would.
    const double f = e - k;
    if (c != sum) addAt(cells, local, int((1 - f * f * g * 0.5) * c - sum), c - sum);
}

// Any span, with the clamping that keeps far-off coordinates harmless.
void CoverageStore::EdgeCutter::spanAnywhere(Row cells, double d, double e, int c) const {
    // Wholly right of the buffer: every cell would fall beyond the last
    // column.
    if (d >= columns_ + 2.0) return;
    // Wholly left of the buffer: the cells all collapse onto column 0, where
    // their areas add up to the whole cover.
    if (e < -2.0) return add(cells, -1, c, c);
    // Beyond the right edge only "past the last column" matters.
    const int k = e > columns_ + 2.0 ? columns_ + 2 : biasedFloor(e);
    if (k < 0) return add(cells, -1, c, c);

    double g = 0;
    int sum = 0;
    int i = 0;
    if (d < -2.0) {
        // The span starts far left of the buffer. Its cells left of column 0
        // all land on column 0; their running sum after column -1 is
        // trunc(((-1 + 0.5) - d) x c x g), because each step adds the
        // truncated difference to the previous truncation of a monotone
        // sequence. This saves a loop as long as the span is wide (and
        // keeps coordinates far beyond 32 bits harmless).
        g = 1.0 / (e - d);
        sum = int(((-1 + 0.5) - d) * c * g);
        if (sum != 0) add(cells, -1, sum, sum);
        i = 0;
    } else {
        const int h = biasedFloor(d);
        if (h >= columns_) return;
        // A span that ends a hair short of the next pixel, which its end
        // counts for, still lies wholly in pixel h. Split over two cells,
        // the first cell's share would be (h + 1 - d)^2 / 2(e - d) of the
        // cover: more than all of it on a thin span (a nearly upright edge),
        // which darkened the pixel left of the edge, and beyond any integer
        // on an edge millions of pixels tall.
        if (h == k || (k == h + 1 && e < k))
            return add(cells, h, int(((h + 1) - (d + e) / 2) * c), c);
        g = 1.0 / (e - d);
        const double a = (h + 1) - d;
        const int t = int(a * a * g * 0.5 * c);
        if (t != 0) add(cells, h, t, t);
        sum = t;
        i = h + 1;
    }
    for (; i < k && i < columns_; ++i) {
        const int u = int(((i + 0.5) - d) * c * g - sum);
        if (u != 0) {
            add(cells, i, u, u);
            sum += u;
        }
    }
    if (i < columns_) {
        const double f = e - k;
        add(cells, i, int((1 - f * f * g * 0.5) * c - sum), c - sum);
    }
}

void CoverageStore::EdgeCutter::addEdge(double x0, double y0, double x1, double y1) {
    int w = kFullCover;
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    } else {
        w = -w;
    }
    if (y1 <= 0 || y0 > rows_ || y0 == y1) return;
    // Rows far outside the target only decide "above the first row" or
    // "below the last"; clamping them keeps the row arithmetic in 32 bits.
    const int r0 = y0 < -2.0 ? -2 : biasedFloor(y0);
    const int r1 = y1 > rows_ + 2.0 ? rows_ + 2 : biasedFloor(y1);
    // The band lies within the target, so its limits also drop the rows
    // outside it.
    const int first = std::max(r0, bandTop_);
    const int end = std::min(r1 + 1, bandEnd_);
    if (first >= end) return;
    if (r0 == r1) {
        const int c = int((y1 - y0) * w);
        if (c != 0) rowSpan(x0, x1, r0, c);
        return;
    }
    // The first and last rows are partial, those between full; each row's
    // positions come from the edge's own ends, never from the row before.
    const double s = (x1 - x0) / (y1 - y0);
    int r = first;
    if (r == r0) {
        const double dy = (r0 + 1) - y0;
        const int c = int(dy * w);
        if (c != 0) rowSpan(x0, x0 + dy * s, r0, c);
        ++r;
    }
    for (const int middleEnd = std::min(end, r1); r < middleEnd; ++r) {
        const double xa = x0 + (r - y0) * s;
        rowSpan(xa, xa + s, r, w);
    }
    if (r == r1 && r1 < end) {
        const int c = int((y1 - r1) * w);
        if (c != 0) rowSpan(x0 + (r1 - y0) * s, x1, r1, c);
    }
}

void CoverageStore::addEdges(const std::vector<Edge>& edges, bool wholeBand) {
    EdgeCutter cutter(*this);
    if (wholeBand) {
        for (const Edge& e : edges)
            cutter.addEdge(e.x0, e.y0, e.x1, e.y1);
        return;
    }
    const double top = bandTop_, end = bandEnd_;
    for (const Edge& e : edges) {
        // An edge adds cells only to the rows from its top to its bottom
        // (with the row boundary bias, at most one row more each way).
        const double upper = std::min(e.y0, e.y1), lower = std::max(e.y0, e.y1);
        if (lower < top - 1.0 || upper >= end + 1.0) continue;
        cutter.addEdge(e.x0, e.y0, e.x1, e.y1);
    }
}

}  // namespace penwick
