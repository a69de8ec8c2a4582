#pragma once

// The edge walk's cutter, declared here so that the rasterizer can hand it
// the contour walk's edges one by one (render/rasterizer.cpp) as well as
// the store its kept edges (CoverageStore::addEdges); its arithmetic is in
// coverage_edges.cpp.

#include <cassert>
#include <cstdint>

#include "render/coverage_store.h"

namespace penwick {

// Cuts edges into the cells of the store's band. Everything it reads of the
// store is copied in once: the cells are written through pointers that may
// alias the store's own integers, so the compiler would otherwise reload
// each of them after every cell.
class CoverageStore::EdgeCutter {
  public:
    explicit EdgeCutter(CoverageStore& store)
        : cells_(store.cells_.data()),
          words_(store.touched_.data()),
          target_(store.targetFirstRow_),
          targetStride_(store.targetStride_),
          targetBytes_(store.targetBytes_),
          stride_(size_t(store.stride_)),
          wordsPerRow_(size_t(store.wordsPerRow_)),
          columns_(store.columns_),
          rows_(store.rows_),
          bandTop_(store.bandTop_),
          bandEnd_(store.bandEnd_),
          left_(store.bandLeft_) {}

    void addEdge(double x0, double y0, double x1, double y1);
    // Whether a cell fell outside the band's columns (and was left out).
    bool missedBand() const { return missed_; }

  private:
    // The cells of one band row while a span adds to them; every cell lands
    // through `add`, which also marks it in the row's bitmap of touched
    // cells.
    struct Row {
        Cell* cells;
        uint64_t* words;
    };
    Row rowAt(int row) const {
        assert(row >= bandTop_ && row < bandEnd_);
        const size_t bandRow = size_t(row - bandTop_);
        return {cells_ + bandRow * stride_, words_ + bandRow * wordsPerRow_};
    }

    // The cell of column x gains `area` for itself and cover - area for the
    // pixels right of it; a zero cover leaves the cell untouched. Everything
    // left of the buffer lands on column 0 as coverage of that pixel (and,
    // through its carry, of the pixels right of it).
    __attribute__((always_inline)) void add(Row row, int x, int area, int cover) const {
        if (cover == 0) return;
        if (x < 0) {
            x = 0;
            area = cover;
        }
        if (x >= columns_) return;
        // A band taken from the edges holds every column their cells reach;
        // one taken from the points may miss some, which is noted.
        const unsigned local = unsigned(x - left_);
        if (local >= stride_) {
            missed_ = true;
            return;
        }
        addAt(row, local, area, cover);
    }
    // `add` for a column known to lie in the buffer and the band. A zero
    // cover adds nothing and marks nothing, without a branch.
    __attribute__((always_inline)) static void addAt(Row row, unsigned local, int area, int cover) {
        Cell& cell = row.cells[local];
        cell.area += uint32_t(area);
        cell.carry += uint32_t(cover) - uint32_t(area);
        row.words[local >> 6] |= uint64_t(cover != 0) << (local & 63);
    }

    // 1 / width, remembered for the next span: the full rows of an edge
    // mostly have the same width, and the division costs more than the rest
    // of a narrow span.
    double reciprocalOf(double width) const {
        if (width != lastWidth_) {
            lastWidth_ = width;
            lastReciprocal_ = 1.0 / width;
        }
        return lastReciprocal_;
    }

    void rowSpan(double xa, double xb, int row, int cover) const;
    void spanInside(Row row, double d, double e, int h, int k, int c) const;
    void spanAnywhere(Row row, double d, double e, int c) const;

    Cell* cells_;
    uint64_t* words_;
    uint8_t* target_;
    std::ptrdiff_t targetStride_;
    std::ptrdiff_t targetBytes_;
    size_t stride_;
    size_t wordsPerRow_;
    int columns_;
    int rows_;
    int bandTop_;
    int bandEnd_;
    int left_;
    mutable double lastWidth_ = 0;
    mutable double lastReciprocal_ = 0;
    mutable bool missed_ = false;
};

}  // namespace penwick
