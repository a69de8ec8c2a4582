/*
 * Shows the pages as a grid of thumbnail cells in a popup window and lets the user pick one. The
 * constructor builds one Cell per path; create sizes and centres the window, and layOut derives
 * the columns and rows from the client size. select and scrollTo keep the choice in sight and call
 * askForVisible, which hands the pages in sight that lack a thumbnail to the worker and starts a
 * polling timer. Each timer tick runs collectThumbnails, which moves finished pictures into their
 * cells and stops the timer once the worker is idle. Keys, the wheel, gestures and clicks all move
 * the choice through select, and a double click or Return closes with IDOK.
 */
#include "app/page_overview.h"

#include <algorithm>
#include <cmath>

#include "framework/platform/graphics.h"
#include "framework/text/path_names.h"
#include "host/dialogs.h"
#include "host/host.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/window_style.h"

namespace penwick {

namespace {

// A cell: the thumbnail with a gap around it and a line for the name.
constexpr int kGap = 10;
constexpr int kNameHeight = 20;
// A thumbnail's side plus the gap on both sides; the height below also adds the line for the name.
constexpr int kCellWidth = kNormalThumbnailSide + 2 * kGap;
constexpr int kCellHeight = kNormalThumbnailSide + 2 * kGap + kNameHeight;
constexpr int kOpenFrame = 3;  // the open page's frame, in pixels
// WM_TIMER compares wParam with this id, so any other timer is passed on to the base class.
constexpr std::uintptr_t kThumbnailTimer = 1;
constexpr std::uint32_t kThumbnailTimerMs = 25;
// Two clicks on the same cell at most this many milliseconds apart (the bound included) count as a
// double click.
constexpr std::int64_t kDoubleClickMs = 500;
constexpr std::uint32_t kStyle =
    host::WS_VISIBLE | host::WS_CAPTION | host::WS_SYSMENU | host::WS_THICKFRAME;
constexpr std::uint32_t kNameFlags =
    host::DT_CENTER | host::DT_SINGLELINE | host::DT_NOPREFIX | host::DT_VCENTER;
// The open page's frame stands apart from the choice's highlight.
constexpr host::ColourRef kOpenColour = host::rgb(0xE0, 0x70, 0x10);
constexpr host::ColourRef kFrameColour = host::rgb(0xA0, 0xA0, 0xA0);
constexpr host::ColourRef kWaitingColour = host::rgb(0xE8, 0xE8, 0xE8);

// The page's name without its extension: its date and time.
std::string nameOf(const std::string& path) {
    std::string name(fileNameOf(path));
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes ("a.b.wnk" becomes "a.b"), and dot > 0 keeps a name that starts
    // with its only dot, such as ".wnk", whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

void fill(host::DeviceContext& dc, const host::Rect& rect, host::ColourRef colour) {
    host::Host& h = host::instance();
    const host::Brush brush = h.createSolidBrush(colour);
    // The previous brush is selected back before the new one is deleted, so the context never
    // holds a deleted brush.
    const host::Brush previous = dc.selectBrush(brush);
    dc.fillRect(rect);
    dc.selectBrush(previous);
    h.deleteBrush(brush);
}

// A frame `width` pixels wide just inside `rect`.
void frame(host::DeviceContext& dc, const host::Rect& r, int width, host::ColourRef colour) {
    // Top, bottom, left and right strips; the corners are painted twice, and a width of half the
    // rectangle or more fills all of it.
    fill(dc, {r.left, r.top, r.right, r.top + width}, colour);
    fill(dc, {r.left, r.bottom - width, r.right, r.bottom}, colour);
    fill(dc, {r.left, r.top, r.left + width, r.bottom}, colour);
    fill(dc, {r.right - width, r.top, r.right, r.bottom}, colour);
}

}  // namespace

// An `open` of -1 selects the first page; create's select later clamps the choice into range.
PageOverview::PageOverview(std::vector<std::string> pages, int open, std::string cacheFolder)
    : open_(open),
      selected_(std::max(open, 0)),
      worker_(std::make_unique<ThumbnailWorker>(std::move(cacheFolder))) {
    cells_.reserve(pages.size());
    for (std::string& path : pages) {
        Cell cell;
        // The name is taken before the path is moved out of `pages` on the next line.
        cell.name = nameOf(path);
        cell.path = std::move(path);
        cells_.push_back(std::move(cell));
    }
}

bool PageOverview::create(host::Window owner) {
    host::Host& h = host::instance();
    // An unknown display mode falls back to 1024 by 768.
    const host::DisplayMode mode = displayMode().value_or(host::DisplayMode{1024, 768, 32, 0});
    // Six columns and four rows where the screen has room for them.
    const host::Rect border = h.adjustWindowRect({0, 0, 0, 0}, kStyle, false);
    // Six cells wide, shrunk to the screen's width less the frame, but never below one cell; the
    // max keeps the upper bound at least the lower, as std::clamp requires.
    const int width =
        std::clamp(6 * kCellWidth, kCellWidth, std::max(kCellWidth, mode.width - border.width()));
    // As for the width, with 40 more pixels of the screen's height left free.
    const int height = std::clamp(4 * kCellHeight, kCellHeight,
                                  std::max(kCellHeight, mode.height - border.height() - 40));
    const host::Rect outer = h.adjustWindowRect({0, 0, width, height}, kStyle, false);
    // Centred; a window larger than the screen starts at its top-left corner rather than off it.
    const int x = std::max(0, (mode.width - outer.width()) / 2);
    const int y = std::max(0, (mode.height - outer.height()) / 2);
    if (!ktWnd::create(nullptr, kPageOverviewTitle, kStyle, 0, owner, x, y, outer.width(),
                       outer.height(), -1))
        return false;
    setPopupOwner(owner);
    if (owner != host::kNoWindow) h.setWindowIcon(handle(), h.windowIcon(owner, true), true);
    const host::Rect client = h.clientRect(handle());
    // Lays out for the real client size before selecting; layOut's scrollTo also makes the first
    // requests now that the window exists for the timer.
    layOut(client.width(), client.height());
    select(selected_);
    h.setFocus(handle());
    return true;
}

int PageOverview::visibleCount() const {
    // The cells from the first in sight to the end, capped at a screenful. With 25 cells, 6
    // columns, 4 rows and topRow_ 2, first is 12, 13 remain and 24 fit, giving 13.
    return std::clamp(int(cells_.size()) - firstVisible(), 0, columns_ * rows_);
}

void PageOverview::layOut(int width, int height) {
    // Whole cells only, and at least one column and one row, so the divisions by columns_
    // elsewhere never divide by zero.
    columns_ = std::max(1, width / kCellWidth);
    rows_ = std::max(1, height / kCellHeight);
    // The top row is clamped again for the new grid, and cells newly in sight are asked for.
    scrollTo(topRow_);
}

void PageOverview::onSize(int width, int height, int) {
    // select afterwards keeps the choice in sight in the new grid.
    layOut(width, height);
    // The choice stays in sight.
    select(selected_);
}

void PageOverview::scrollTo(int topRow) {
    // Rows rounded up: 25 cells in 6 columns make 5 rows.
    const int totalRows = (int(cells_.size()) + columns_ - 1) / columns_;
    // The last row may sit at the bottom of the window but never higher; with 5 rows and 4 in
    // sight, the top row lies between 0 and 1, and with fewer rows than fit it is 0.
    topRow = std::clamp(topRow, 0, std::max(0, totalRows - rows_));
    if (topRow != topRow_) {
        topRow_ = topRow;
        // What scrolled out of sight need not be drawn now.
        worker_->forgetRequests();
        // Cells still missing may be asked for again once back in sight; failed and drawn cells
        // keep their state.
        for (Cell& cell : cells_)
            if (cell.state == ThumbnailState::missing) cell.asked = false;
    }
    // Runs even when the top row did not change, so a resize that shows more rows asks for them.
    askForVisible();
    invalidate();
}

void PageOverview::select(int index) {
    if (cells_.empty()) return;
    // With rows_ 4 and topRow_ 0, choosing a cell in row 5 scrolls to row 2, so that rows 2 to 5
    // show: the least scroll that brings it into sight.
    selected_ = std::clamp(index, 0, int(cells_.size()) - 1);
    const int row = selected_ / columns_;
    if (row < topRow_)
        scrollTo(row);
    else if (row >= topRow_ + rows_)
        scrollTo(row - rows_ + 1);
    else
        invalidate();
}

void PageOverview::askForVisible() {
    const int first = firstVisible();
    // Asked last to first: the worker draws the page asked for last first.
    for (int i = first + visibleCount() - 1; i >= first; --i) {
        Cell& cell = cells_[std::size_t(i)];
        // A cell already asked, drawn or failed is not asked for again.
        if (cell.asked || cell.state != ThumbnailState::missing) continue;
        cell.asked = true;
        worker_->request(cell.path);
    }
    // The timer is set once while the worker has work; timerOn_ keeps whether setTimer succeeded,
    // and it needs a live window.
    if (!timerOn_ && worker_->busy() && isValid()) {
        timerOn_ = host::instance().setTimer(handle(), kThumbnailTimer, kThumbnailTimerMs);
    }
}

bool PageOverview::collectThumbnails() {
    bool changed = false;
    // Results are matched to cells by path; break stops at the first match, so only one cell takes
    // each result.
    for (ThumbnailWorker::Finished& done : worker_->takeFinished()) {
        // Pages are few enough that a search costs less than a map's upkeep.
        for (Cell& cell : cells_) {
            if (cell.path != done.page) continue;
            // A page the worker could not draw (gone, or no memory for it)
            // shows as one that cannot be read, never as waiting for ever.
            cell.state = done.thumbnail.state == ThumbnailState::missing ? ThumbnailState::failed
                                                                         : done.thumbnail.state;
            cell.picture = std::move(done.thumbnail.picture);
            // Clearing asked lets a later scroll ask again for a cell that is still missing.
            cell.asked = false;
            changed = true;
            break;
        }
    }
    // collectThumbnails is public and may run while there is no window to repaint.
    if (changed && isValid()) invalidate();
    // The timer stops once the worker has nothing left; askForVisible starts it again.
    if (timerOn_ && !worker_->busy()) {
        host::instance().killTimer(handle(), kThumbnailTimer);
        timerOn_ = false;
    }
    const int first = firstVisible();
    // A failed cell counts as settled: only a cell still missing makes the answer false.
    for (int i = first; i < first + visibleCount(); ++i)
        if (cells_[std::size_t(i)].state == ThumbnailState::missing) return false;
    return true;
}

host::Rect PageOverview::cellRect(int index) const {
    // Client coordinates: a cell above the top row gets a negative top.
    const int row = index / columns_ - topRow_;
    const int column = index % columns_;
    return {column * kCellWidth, row * kCellHeight, (column + 1) * kCellWidth,
            (row + 1) * kCellHeight};
}

void PageOverview::turnWheel(double delta) {
    // A non-finite turn would poison the running total for good.
    if (!std::isfinite(delta)) return;
    // A turn the other way starts afresh.
    if ((delta > 0 && wheelTurn_ < 0) || (delta < 0 && wheelTurn_ > 0)) wheelTurn_ = 0;
    wheelTurn_ += delta;
    // Truncation toward zero keeps the fraction of a notch: 40, 40 and 40 reach one row on the
    // third, 130 gives one row and keeps 10, and -250 gives -2 rows and keeps -10.
    const double rows = std::trunc(wheelTurn_ / 120);
    if (rows == 0) return;
    wheelTurn_ -= rows * 120;
    const double most = double(cells_.size());
    // A positive turn subtracts rows and moves the choice up; the clamp to the number of cells
    // keeps the int conversion in range, and select clamps the result.
    select(selected_ - columns_ * int(std::clamp(rows, -most, most)));
}

int PageOverview::cellAt(int x, int y) const {
    // The strip to the right of the last column holds no cell.
    if (x < 0 || y < 0 || x >= columns_ * kCellWidth) return -1;
    // With 6 columns and topRow_ 2, a click in the second row in sight and the fourth column gives
    // (2 + 1) * 6 + 3 = 21.
    const int index = (topRow_ + y / kCellHeight) * columns_ + x / kCellWidth;
    return index < int(cells_.size()) ? index : -1;
}

void PageOverview::onKeyDown(int key, bool) {
    // A screenful of cells for Page Up and Page Down.
    const int page = columns_ * rows_;
    switch (key) {
        case host::VK_LEFT:
            select(selected_ - 1);
            break;
        case host::VK_RIGHT:
            select(selected_ + 1);
            break;
        case host::VK_UP:
            select(selected_ - columns_);
            break;
        case host::VK_DOWN:
            select(selected_ + columns_);
            break;
        case host::VK_PRIOR:
            select(selected_ - page);
            break;
        case host::VK_NEXT:
            select(selected_ + page);
            break;
        case host::VK_HOME:
            select(0);
            break;
        case host::VK_END:
            select(int(cells_.size()) - 1);
            break;
        default:
            break;
    }
}

host::LResult PageOverview::windowProc(std::uint32_t message, host::WParam wParam,
                                       host::LParam lParam) {
    switch (message) {
        case host::WM_TIMER:
            if (wParam != kThumbnailTimer) break;
            // The answer is not needed here; the timer stops itself once the worker is idle.
            collectThumbnails();
            return 0;
        case host::WM_MOUSEWHEEL:
            // A notch (120) moves the choice a row, up for a turn away; a
            // wheel that turns smoothly sends less, which adds up.
            turnWheel(host::wheelDelta(wParam));
            return 0;
        case host::WM_GESTURE: {
            // A touchpad's or touch screen's scrolling: a cell's height of
            // pan is a row, the paper moving down (a pan downwards) up.
            host::ViewGesture g;
            // A cell's height of pan becomes 120, one notch, so turnWheel handles it like the
            // wheel.
            if (host::instance().viewGesture(wParam, g)) turnWheel(g.panY * 120 / kCellHeight);
            return 0;
        }
        case host::WM_LBUTTONDOWN: {
            const int index = cellAt(host::pointX(lParam), host::pointY(lParam));
            if (index < 0) return 0;
            const std::int64_t now = host::instance().millisecondsSinceStart();
            const bool twice = index == lastClickCell_ && now - lastClickTime_ <= kDoubleClickMs;
            // After a double click the last cell is forgotten, so a third quick click starts
            // afresh instead of counting as another double.
            lastClickCell_ = twice ? -1 : index;
            lastClickTime_ = now;
            select(index);
            // select runs first, so chosen() gives the cell clicked twice.
            if (twice) close(host::IDOK);
            return 0;
        }
        case host::WM_DESTROY:
            // The break passes WM_DESTROY on to the base class as well.
            if (timerOn_) host::instance().killTimer(handle(), kThumbnailTimer);
            timerOn_ = false;
            break;
        default:
            break;
    }
    return ktPopup::windowProc(message, wParam, lParam);
}

int PageOverview::onCommand(int id) {
    // Return (IDOK) and Esc (IDCANCEL) reach here from the modal loop.
    if (id == host::IDOK && !cells_.empty()) {
        close(host::IDOK);
        return 1;
    }
    if (id == host::IDCANCEL) {
        close(host::IDCANCEL);
        return 1;
    }
    return 0;
}

void PageOverview::onClose() {
    // Closing the window counts as Esc.
    close(host::IDCANCEL);
}

void PageOverview::paintCell(host::DeviceContext& dc, int index) {
    host::Host& h = host::instance();
    const Cell& cell = cells_[std::size_t(index)];
    const host::Rect r = cellRect(index);
    // The highlight covers the whole cell, the name's line included.
    if (index == selected_) fill(dc, r, h.systemColour(host::COLOR_HIGHLIGHT));
    // The thumbnail's square, inset by the gap from the cell's left and top.
    const host::Rect picture{r.left + kGap, r.top + kGap, r.left + kGap + kNormalThumbnailSide,
                             r.top + kGap + kNormalThumbnailSide};
    // A picture larger than the cell's is never drawn over its neighbours.
    if (cell.state == ThumbnailState::fresh && !cell.picture.isEmpty() &&
        cell.picture.width() <= kNormalThumbnailSide &&
        cell.picture.height() <= kNormalThumbnailSide) {
        const PixelBuffer& p = cell.picture;
        // A view over the buffer's rows at 32 bits a pixel.
        const host::PixelView view{
            const_cast<std::uint8_t*>(p.row(0)), p.width(), p.height(), p.stride(), 32, nullptr};
        // A smaller picture is centred in the square: one 20 pixels narrower than the square
        // starts 10 pixels in.
        dc.drawPixels(picture.left + (kNormalThumbnailSide - p.width()) / 2,
                      picture.top + (kNormalThumbnailSide - p.height()) / 2, view);
    } else if (cell.state == ThumbnailState::failed) {
        // A page that cannot be read: a plain frame.
        fill(dc, picture, h.systemColour(host::COLOR_WINDOW));
        frame(dc, picture, 1, kFrameColour);
    } else {
        // Every other case, a page not yet drawn among them, shows as a grey square.
        fill(dc, picture, kWaitingColour);
    }
    // The frame lies outside the square, inside the gap around it.
    if (index == open_)
        frame(dc,
              {picture.left - kOpenFrame, picture.top - kOpenFrame, picture.right + kOpenFrame,
               picture.bottom + kOpenFrame},
              kOpenFrame, kOpenColour);
    // The name takes the window colour on the highlight and the button text colour elsewhere.
    dc.setTextColour(h.systemColour(index == selected_ ? host::COLOR_WINDOW : host::COLOR_BTNTEXT));
    // The name's line runs from 2 pixels under the square to the bottom of the cell.
    dc.drawText(cell.name, {r.left, picture.bottom + 2, r.right, r.bottom}, kNameFlags);
}

void PageOverview::onPaint(host::PaintRecord paint) {
    if (!paint.dc) return;
    host::DeviceContext& dc = *paint.dc;
    // The whole client area is painted first, the space beside and below the cells included.
    fillWithButtonFace(dc, handle());
    const host::Font oldFont = dc.selectFont(font());
    // Transparent text lets the highlight show behind the name.
    dc.setTransparentText(true);
    const int first = firstVisible();
    for (int i = first; i < first + visibleCount(); ++i)
        paintCell(dc, i);
    dc.selectFont(oldFont);
}

}  // namespace penwick
