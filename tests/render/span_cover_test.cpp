// The cover of a span's middle pixels computed without the running sum,
// against the running sum it replaces, on spans of every width, position and
// cover, including the ones whose first share is large or nearly zero.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/biased_floor.h"
#include "render/span_cover.h"
#include "tests/render/random_paths.h"

namespace penwick {
namespace {

using testing::TestRandom;

// The middle pixels' shares of the span d ... e as the running sum gives
// them: each pixel the truncation of its cover so far less what the pixels
// before it got. `fromTruncations` gives them as differences of truncations.
std::vector<int> middleShares(double d, double e, int c, bool fromTruncations) {
    const int h = biasedFloor(d), k = biasedFloor(e);
    const double g = 1.0 / (e - d);
    const double a = (h + 1) - d;
    int sum = int(a * a * g * 0.5 * c);
    std::vector<int> shares;
    for (int i = h + 1; i < k; ++i) {
        if (fromTruncations) {
            const int through = spanCoverThrough(i, d, c, g);
            shares.push_back(through - sum);
            sum = through;
        } else {
            const int u = int(((i + 0.5) - d) * c * g - sum);
            shares.push_back(u);
            sum += u;
        }
    }
    shares.push_back(sum);
    return shares;
}

TEST(SpanCover, MiddlePixelsMatchTheRunningSum) {
    TestRandom rnd(11);
    int compared = 0;
    for (int n = 0; n < 400000; ++n) {
        // Positions near 0 and far out, at pixel boundaries and a hair from
        // them; widths from a few pixels to thousands; tiny to full covers.
        const double scale = rnd.chance(0.5) ? 64 : rnd.chance(0.5) ? 4096 : 1 << 22;
        double d = rnd.uniform(0, scale);
        double width = rnd.chance(0.7) ? rnd.uniform(1.5, 8) : rnd.uniform(8, 3000);
        int c = rnd.chance(0.3) ? rnd.between(1, 64) : rnd.between(1, 256 << 8);
        if (rnd.chance(0.2)) {
            d = std::floor(d) + (rnd.chance(0.5) ? 0.999 : 0.0) + rnd.uniform(0, 1e-3);
        } else if (rnd.chance(0.4)) {
            // Positions on the cover's own grid and whole widths put many
            // shares a rounding away from an integer.
            c = rnd.between(1, 256 << 8);
            d = rnd.between(0, 1 << 20) / double(c);
            width = rnd.between(2, 40);
        }
        const double e = d + width;
        if (rnd.chance(0.5)) c = -c;
        if (biasedFloor(e) - biasedFloor(d) < 2) continue;
        ASSERT_EQ(middleShares(d, e, c, false), middleShares(d, e, c, true))
            << "span " << d << " ... " << e << " cover " << c;
        ++compared;
    }
    // Most draws make spans of several pixels.
    EXPECT_GT(compared, 300000);
}

}  // namespace
}  // namespace penwick
