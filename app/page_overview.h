#pragma once
// The page overview (View > Pages, F6): the pages of the Sketchbook as
// thumbnails in the order of paging, each page's name (its date and time)
// under it, the open page framed. The arrows, Page Up and Page Down, Home
// and End and the wheel (or a touchpad's scrolling) move the choice;
// Return or a double click takes it, Esc closes. It runs modally over the
// main window, which opens the chosen page afterwards.
//
// Thumbnails come from the desktop's cache; those missing or stale are
// drawn by a ThumbnailWorker, and only for pages in sight, so a Sketchbook
// of a thousand pages opens as fast as one of twenty. A page that cannot be
// read, or is gone, shows a plain frame.

#include <memory>
#include <string>
#include <vector>

#include "app/thumbnail_worker.h"
#include "framework/controls/popup.h"

namespace penwick {

inline constexpr const char* kPageOverviewTitle = "Pages";

class PageOverview : public ktPopup {
  public:
    // `pages` full paths in the order of paging; `open` the index of the
    // open page or -1; thumbnails are read from and written to `cacheFolder`.
    PageOverview(std::vector<std::string> pages, int open, std::string cacheFolder);

    // Makes the window over `owner`, centred on the screen, and gives it the
    // keyboard. False when it cannot be made.
    bool create(host::Window owner);

    host::LResult windowProc(std::uint32_t message, host::WParam wParam,
                             host::LParam lParam) override;
    void onPaint(host::PaintRecord paint) override;
    void onSize(int width, int height, int sizeType) override;
    void onKeyDown(int key, bool isRepeat) override;
    int onCommand(int id) override;
    void onClose() override;

    // The page chosen (valid once the window closed with IDOK).
    int chosen() const { return selected_; }
    int selected() const { return selected_; }
    int firstVisible() const { return topRow_ * columns_; }
    int visibleCount() const;
    // Takes the thumbnails the worker finished and shows them; answers
    // whether every page in sight has its thumbnail (or its frame) now.
    bool collectThumbnails();

  private:
    struct Cell {
        std::string path;
        std::string name;
        ThumbnailState state = ThumbnailState::missing;
        bool asked = false;
        PixelBuffer picture;
    };

    void layOut(int width, int height);
    // Moves the choice to `index` (clamped), scrolls it into sight.
    void select(int index);
    void scrollTo(int topRow);
    // Asks the worker for the pages in sight that lack a thumbnail.
    void askForVisible();
    // Adds a wheel's turn (120 a notch, up for positive) and moves the
    // choice a row for each whole notch so far.
    void turnWheel(double delta);
    int cellAt(int x, int y) const;
    host::Rect cellRect(int index) const;
    void paintCell(host::DeviceContext& dc, int index);

    // FIXME: a thumbnail once shown stays in memory until the window
    // closes (64 KiB a page): scrolling through 10,000 pages keeps 640 MiB.
    std::vector<Cell> cells_;
    int open_;
    int selected_;
    int columns_ = 1;
    int rows_ = 1;  // whole rows in sight
    int topRow_ = 0;
    int lastClickCell_ = -1;
    std::int64_t lastClickTime_ = -1000000;
    bool timerOn_ = false;
    double wheelTurn_ = 0;  // what the wheel turned short of a notch
    std::unique_ptr<ThumbnailWorker> worker_;
};

}  // namespace penwick
