// The grid over the canvas on the headless host: light grey lines one pixel
// wide over the picture on the screen, a fixed size in drawing units, that
// follow the view; never part of the page, its file or its export.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/canvas_view.h"
#include "canvas/pen_swatch.h"
#include "canvas/view_grid.h"
#include "framework/platform/bitmap.h"
#include "host/keys.h"
#include "host/window_style.h"
#include "model/memory_stream.h"
#include "model/sketch_file.h"
#include "render/pixel_format.h"
#include "render/sketch_drawing.h"
#include "tests/framework/headless_fixture.h"
#include "tests/support/canvas_internals.h"

namespace penwick {
namespace {

using namespace host;
using testing::HeadlessTest;

const std::string kExample = std::string(PENWICK_SOURCE_DIR) + "/examples/flower.wnk";

std::vector<uint32_t> pixelsOf(const PixelBuffer& b) {
    std::vector<uint32_t> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.push_back(loadPixel(b.row(y) + x * 4, 4) & 0xFFFFFF);
    return out;
}

// A light grey mark: each colour byte a quarter of the way to 0x80.
uint32_t greyed(uint32_t c) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int v = int((c >> shift) & 0xFF);
        out |= uint32_t(v + (0x80 - v) / 4) << shift;
    }
    return out;
}

std::string fileBytesOf(const Sketch& sketch) {
    MemoryStream bytes;
    writeSketch(bytes, sketch);
    return std::string(reinterpret_cast<const char*>(bytes.data()), size_t(bytes.size()));
}

class GridTest : public HeadlessTest {
  protected:
    GridTest() {
        frame_.create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, kNoWindow, 0, 0, 700,
                      500, 0);
        const Rect client = host.clientRect(frame_.handle());
        view.create(nullptr, "", WS_CHILD | WS_VISIBLE, 0, frame_.handle(), 0, 0, client.width(),
                    client.height(), 0);
        std::string error;
        EXPECT_TRUE(view.openPage(kExample, error)) << error;
        host.setFocus(view.handle());
        pump();
        host.paint();
    }

    // The window's pixels as they are now.
    std::vector<uint32_t> shown() {
        pump();
        host.paint();
        return pixelsOf(pixelBufferOf(*view.backBuffer()));
    }
    int width() const { return host.clientRect(view.handle()).width(); }
    int height() const { return host.clientRect(view.handle()).height(); }

    // The columns whose every pixel the grid marks, from a picture with it
    // and one without; every marked pixel must be a light grey mark of what
    // is under it.
    std::vector<int> gridColumns(const std::vector<uint32_t>& with,
                                 const std::vector<uint32_t>& without) {
        std::vector<int> columns;
        const int w = width(), h = height();
        for (int x = 0; x < w; ++x) {
            bool whole = true;
            // The pen swatch lies over the grid in its corner (its shadow a
            // few pixels beyond).
            for (int y = x < kSwatchWidth + 8 ? kSwatchHeight + 8 : 0; y < h; ++y) {
                const std::size_t i = std::size_t(y) * w + x;
                if (with[i] == without[i] && with[i] != greyed(without[i])) {
                    whole = false;
                    continue;
                }
                EXPECT_EQ(with[i], greyed(without[i])) << x << "," << y;
            }
            if (whole) columns.push_back(x);
        }
        return columns;
    }

    void key(int vk) {
        host.keyDown(vk);
        host.keyUp(vk);
        pump();
        host.advance(kCanvasTimerPeriodMs);  // the view's redraw
        pump();
    }

    ktWnd frame_;
    CanvasView view;
};

TEST_F(GridTest, ShowsLightSquaresThatFollowTheViewAndNeverReachThePage) {
    const std::vector<uint32_t> plain = shown();
    const std::int64_t edits = view.editCount();
    const std::string bytes = fileBytesOf(view.page());

    view.setGrid(true);
    EXPECT_TRUE(view.hasGrid());
    const std::vector<uint32_t> gridded = shown();
    ASSERT_NE(gridded, plain);

    // Upright lines a square of drawing units apart at the view's scale,
    // over the whole height but for the pen swatch's corner.
    const double scale = view.page().viewTransform().col0.x;
    std::vector<int> columns = gridColumns(gridded, plain);
    ASSERT_GE(columns.size(), 3u);
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_NEAR(columns[i] - columns[i - 1], kGridSquare * scale, 1.0) << i;

    // The grid is no part of the page: no edit, no change of its file, and
    // the export draws what the window showed without it.
    EXPECT_EQ(view.editCount(), edits);
    EXPECT_FALSE(view.isModified());
    EXPECT_EQ(fileBytesOf(view.page()), bytes);
    PixelBuffer exported;
    ASSERT_TRUE(drawSketchPicture(view.page(), width(), height(), exported));
    const std::vector<uint32_t> picture = pixelsOf(exported);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < picture.size(); ++i)
        if (picture[i] != plain[i]) ++differing;
    EXPECT_LT(differing, std::size_t(kSwatchWidth * kSwatchHeight))
        << "only the pen swatch's corner";

    // Zooming in doubles the squares on the screen, about the centre.
    key(VK_ADD);
    ASSERT_EQ(view.page().viewTransform().col0.x, 2 * scale);
    view.setGrid(false);
    const std::vector<uint32_t> zoomedPlain = shown();
    view.setGrid(true);
    columns = gridColumns(shown(), zoomedPlain);
    ASSERT_GE(columns.size(), 2u);
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_NEAR(columns[i] - columns[i - 1], 2 * kGridSquare * scale, 1.0) << i;

    // Zoomed far out the lines thin out instead of greying the window.
    for (int i = 0; i < 6; ++i)
        key(VK_SUBTRACT);
    view.setGrid(false);
    const std::vector<uint32_t> farPlain = shown();
    view.setGrid(true);
    columns = gridColumns(shown(), farPlain);
    ASSERT_GE(columns.size(), 2u);
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_GE(columns[i] - columns[i - 1], 7) << i;

    // Off again, the window shows the picture alone.
    view.setGrid(false);
    EXPECT_EQ(shown(), farPlain);
}

}  // namespace
}  // namespace penwick
