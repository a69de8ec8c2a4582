#include "render/coverage_store.h"

#include <algorithm>

namespace penwick {

namespace {

// Cells a band may hold: 1 MiB of integer pairs. A fill touches only the
// cells along its edges, a small part of its band, and those stay in the
// second-level cache between the edge walk and the sweep; a band this large
// holds most strokes of a page whole, which are then cut as they are walked
// (see Rasterizer::fill). 256 KiB measured slower on pages of strokes.
constexpr int kCellBudget = 1 << 17;
// Fewer rows than this per band would make re-reading the edges dominate.
constexpr int kMinimumBandRows = 16;

}  // namespace

CoverageStore& CoverageStore::forThisThread() {
    thread_local CoverageStore store;
    return store;
}

int CoverageStore::bandRowsFor(int bandColumns) {
    return std::max(kMinimumBandRows, kCellBudget / std::max(bandColumns, 1));
}

void CoverageStore::prepare(PixelBuffer& target, int bandTop, int bandRows, int bandLeft,
                            int bandRight) {
    // The store is clean here (every sweep zeroes what it read), so a new
    // band shape simply re-reads the same zeroed memory with another layout.
    columns_ = target.width();
    rows_ = target.height();
    targetFirstRow_ = target.row(0);
    targetStride_ = target.stride();
    targetBytes_ = target.format().bytesPerPixel;
    bandTop_ = bandTop;
    bandEnd_ = bandTop + bandRows;
    bandLeft_ = bandLeft;
    stride_ = std::max(bandRight - bandLeft, 1);
    wordsPerRow_ = (stride_ + 63) / 64;
    const size_t cells = size_t(bandRows) * size_t(stride_);
    if (cells_.size() < cells) cells_.resize(cells, Cell{0, 0});
    const size_t words = size_t(bandRows) * size_t(wordsPerRow_);
    if (touched_.size() < words) touched_.resize(words, 0);
    bandRows_ = bandRows;
}

void CoverageStore::discard() {
    std::fill_n(cells_.begin(), size_t(bandRows_) * size_t(stride_), Cell{0, 0});
    std::fill_n(touched_.begin(), size_t(bandRows_) * size_t(wordsPerRow_), 0);
}

}  // namespace penwick
