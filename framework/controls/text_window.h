#pragma once
// ktTextWindow: a read-only window that shows a text whole, never wrapped,
// for reference sheets such as a list of keys. The text is lines:
//
//   left<TAB>right   the two parts in two aligned columns
//   any other line   a heading, across both
//   an empty line    ends a section
//
// Sections fill columns from top to bottom; a new column begins where the
// next section would pass three quarters of the screen's height, or, when
// the columns would then be wider than the screen, its whole height. Esc, Enter
// and the close box close the window; Ctrl+C (in the modal loop) copies the
// text to the clipboard as it was given.

#include <vector>

#include "framework/controls/popup.h"

namespace penwick {

class ktTextWindow : public ktPopup {
  public:
    explicit ktTextWindow(std::string_view text);

    // Measures and lays out the text, makes the window centred on the
    // screen (owned by `owner`) and gives it the keyboard. False when the
    // window cannot be made.
    bool create(std::string_view title, host::Window owner);

    host::LResult windowProc(std::uint32_t message, host::WParam wParam,
                             host::LParam lParam) override;
    void onPaint(host::PaintRecord paint) override;
    int onCommand(int id) override;
    void onClose() override;

    const ktString& text() const { return text_; }

    // One piece of text and where it is drawn, in client coordinates.
    struct Piece {
        ktString text;
        host::Rect rect;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }

  private:
    void layOut(host::DeviceContext& dc, int maxHeight, bool split, int& width, int& height);

    ktString text_;
    std::vector<Piece> pieces_;
};

// Shows `text` in a modal ktTextWindow titled `title` over `owner`; answers
// once it is closed (0 when the window could not be made).
int showTextModal(host::Window owner, std::string_view title, std::string_view text);

}  // namespace penwick
