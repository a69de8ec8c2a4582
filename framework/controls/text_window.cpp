/*
 * Lays out a reference text as aligned columns of text pieces and shows them in a popup window.
 * sectionsOf splits the text into sections of heading lines and two-part lines. layOut packs the
 * sections into columns under a height limit, measures column widths and records each piece with
 * its rectangle in pieces_. create runs layOut at three quarters of the screen height, runs it
 * again with splitting at full height when the result is too wide, then sizes and centres the
 * window. onPaint draws only pieces_, so layOut has to run first.
 */
#include "framework/controls/text_window.h"

#include <algorithm>
#include <string>

#include "framework/platform/clipboard.h"
#include "framework/platform/graphics.h"
#include "host/dialogs.h"
#include "host/messages.h"
#include "host/window_style.h"

namespace penwick {

namespace {

constexpr int kMargin = 12;
constexpr int kColumnGap = 24;  // between columns of sections
constexpr int kPartGap = 12;    // between the two parts of a line
constexpr std::uint32_t kTextFlags = host::DT_NOPREFIX | host::DT_SINGLELINE;
constexpr std::uint32_t kWindowStyle =
    host::WS_VISIBLE | host::WS_CLIPCHILDREN | host::WS_CAPTION | host::WS_SYSMENU;

// For a heading, right stays empty.
struct Line {
    std::string_view left;  // the heading, or the part before the tab
    std::string_view right;
    bool heading = false;
};

// Each line loses a trailing '\r'. A run of empty lines ends at most one section, so no section is
// empty, and a trailing empty section is dropped. For example, "A\nk\tv\n\n\nB" gives [[heading A,
// k|v], [heading B]]. A text of only blank lines gives no sections.
std::vector<std::vector<Line>> sectionsOf(std::string_view text) {
    std::vector<std::vector<Line>> sections(1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            if (!sections.back().empty()) sections.emplace_back();
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            sections.back().push_back({line, {}, true});
        else
            sections.back().push_back({line.substr(0, tab), line.substr(tab + 1), false});
    }
    if (sections.back().empty()) sections.pop_back();
    return sections;
}

}  // namespace

ktTextWindow::ktTextWindow(std::string_view text) : text_(text) {}

void ktTextWindow::layOut(host::DeviceContext& dc, int maxHeight, bool split, int& width,
                          int& height) {
    auto measure = [&](std::string_view s) {
        return dc.measureText(s, {0, 0, 0, 0}, kTextFlags).width();
    };
    // "Xg" measures both an ascender and a descender. The floor of 1 keeps the divisions below
    // from dividing by zero.
    const int lineHeight = std::max(1, dc.measureText("Xg", {0, 0, 0, 0}, kTextFlags).height());

    // Sections into columns; where `split`, a section that does not fit
    // fills the column and goes on at the top of the next, so that no
    // column ends with room for lines to spare.
    std::vector<std::vector<std::vector<Line>>> columns;
    int used = 0;
    for (std::vector<Line>& section : sectionsOf(text_.view())) {
        const int needed = int(section.size()) * lineHeight;
        // This counts the whole lines still free after the blank separator. For example, with
        // maxHeight 400, lineHeight 20 and used 300, room is 4, so a 10-line section keeps 4 lines
        // here and puts 6 at the top of the next column. A split always leaves at least two lines
        // behind.
        const int room = (maxHeight - used - lineHeight) / lineHeight;  // after the blank line
        if (split && !columns.empty() && used > 0 && used + lineHeight + needed > maxHeight &&
            room >= 2) {
            std::vector<Line> rest(section.begin() + room, section.end());
            section.resize(std::size_t(room));
            columns.back().push_back(std::move(section));
            columns.emplace_back();
            used = int(rest.size()) * lineHeight;
            columns.back().push_back(std::move(rest));
            continue;
        }
        // A section that does not fit starts a new column. A section taller than maxHeight, at the
        // top of a column, is kept whole.
        if (columns.empty() || (used > 0 && used + lineHeight + needed > maxHeight)) {
            columns.emplace_back();
            used = 0;
        } else if (used > 0) {
            used += lineHeight;  // the blank line between sections
        }
        columns.back().push_back(std::move(section));
        used += needed;
    }

    pieces_.clear();
    int x = kMargin;
    height = 0;
    for (const auto& column : columns) {
        int leftWidth = 0, rightWidth = 0, headingWidth = 0;
        for (const auto& section : column)
            for (const Line& line : section) {
                if (line.heading) {
                    headingWidth = std::max(headingWidth, measure(line.left));
                } else {
                    leftWidth = std::max(leftWidth, measure(line.left));
                    rightWidth = std::max(rightWidth, measure(line.right));
                }
            }
        // Across the whole column, every right part starts at the same x: the widest left part
        // plus kPartGap.
        const int columnWidth = std::max(headingWidth, leftWidth + kPartGap + rightWidth);
        int y = kMargin;
        for (const auto& section : column) {
            // Each section after the first in a column is preceded by a blank line.
            if (y > kMargin) y += lineHeight;
            for (const Line& line : section) {
                if (line.heading) {
                    pieces_.push_back(
                        {ktString(line.left), {x, y, x + columnWidth, y + lineHeight}});
                } else {
                    const int rightX = x + leftWidth + kPartGap;
                    pieces_.push_back({ktString(line.left), {x, y, x + leftWidth, y + lineHeight}});
                    pieces_.push_back(
                        {ktString(line.right), {rightX, y, x + columnWidth, y + lineHeight}});
                }
                y += lineHeight;
            }
        }
        height = std::max(height, y + kMargin);
        x += columnWidth + kColumnGap;
    }
    // The gap after the last column is replaced by the right margin. An empty text still gives a
    // window of two margins each way.
    width = std::max(x - kColumnGap + kMargin, 2 * kMargin);
    height = std::max(height, 2 * kMargin);
}

bool ktTextWindow::create(std::string_view title, host::Window owner) {
    host::Host& h = host::instance();
    const host::DisplayMode mode = displayMode().value_or(host::DisplayMode{1024, 768, 32, 0});
    int width = 2 * kMargin, height = 2 * kMargin;
    if (std::unique_ptr<host::DeviceContext> dc = h.getDC(host::kNoWindow)) {
        const host::Font old = dc->selectFont(font());
        // The first pass never splits a section. Without a device context, the window stays at its
        // minimum size.
        layOut(*dc, mode.height * 3 / 4 - 2 * kMargin, false, width, height);
        // Too wide for the screen: taller columns, as tall as the screen
        // allows and filled to their feet, make fewer of them.
        // FIXME: a text that fits neither way (Keys and pen on a screen
        // smaller than about 1100 x 800) passes the screen's edge: the
        // window does not scroll.
        const host::Rect border = h.adjustWindowRect({0, 0, 0, 0}, kWindowStyle, false);
        if (width + border.width() > mode.width)
            layOut(*dc, mode.height - border.height() - 2 * kMargin, true, width, height);
        dc->selectFont(old);
    }
    const host::Rect frame = h.adjustWindowRect({0, 0, width, height}, kWindowStyle, false);
    // The position is clamped at 0, so a window larger than the display keeps its title bar on
    // screen.
    const int x = std::max(0, (mode.width - frame.width()) / 2);
    const int y = std::max(0, (mode.height - frame.height()) / 2);
    if (!ktWnd::create(nullptr, title, kWindowStyle, 0, owner, x, y, frame.width(), frame.height(),
                       -1))
        return false;
    setPopupOwner(owner);
    if (owner != host::kNoWindow) h.setWindowIcon(handle(), h.windowIcon(owner, true), true);
    // The window takes the keyboard so that Enter and Esc reach it.
    h.setFocus(handle());
    return true;
}

host::LResult ktTextWindow::windowProc(std::uint32_t message, host::WParam wParam,
                                       host::LParam lParam) {
    if (message == host::WM_COPY) {
        // This copies text_ as given, tabs and blank lines included, rather than the laid-out
        // pieces.
        putText(text_.view());
        return 0;
    }
    return ktPopup::windowProc(message, wParam, lParam);
}

void ktTextWindow::onPaint(host::PaintRecord paint) {
    if (!paint.dc) return;
    host::Host& h = host::instance();
    host::DeviceContext& dc = *paint.dc;
    fillWithButtonFace(dc, handle());
    const host::Font oldFont = dc.selectFont(font());
    dc.setTextColour(h.systemColour(host::COLOR_BTNTEXT));
    dc.setTransparentText(true);
    for (const Piece& piece : pieces_)
        dc.drawText(piece.text.view(), piece.rect, kTextFlags);
    dc.selectFont(oldFont);
}

int ktTextWindow::onCommand(int id) {
    // Enter (IDOK) and Esc (IDCANCEL) reach here from the modal loop.
    if (id != host::IDOK && id != host::IDCANCEL) return 0;
    close(id);
    return 1;
}

void ktTextWindow::onClose() {
    close(host::IDCANCEL);
}

// The window lives on the stack for the modal run. The answer is the id it was closed with: IDOK
// or IDCANCEL from onCommand, and IDCANCEL from the close box.
int showTextModal(host::Window owner, std::string_view title, std::string_view text) {
    ktTextWindow window(text);
    if (!window.create(title, owner)) return 0;
    return window.runModal(owner);
}

}  // namespace penwick
