// A Sketchbook of many pages: the overview, the thumbnails and the PDF.
//   - the overview's first screen for a book of 1,000 pages with a warm
//     thumbnail cache: the listing, the window made, every thumbnail in
//     sight read from the cache and the window painted (goal: 200 ms);
//   - one row's scroll of that overview on the window's thread: the choice
//     moved and the window painted again (goal: within a frame at 60 Hz,
//     16.7 ms);
//   - thumbnails of pages of 200 strokes drawn with a cold cache and written
//     into it, on the worker's one thread, in pages a second (goal: 50);
//   - a PDF of 100 such pages, with its size in bytes (goal: 5 s).
// The windows and the PDF are Qt's, off screen (QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/page_order.h"
#include "app/page_overview.h"
#include "app/pages_pdf.h"
#include "app/thumbnail_cache.h"
#include "app/thumbnail_worker.h"
#include "framework/platform/time.h"
#include "host/desktop_host.h"
#include "host/keys.h"
#include "model/sketch_file.h"
#include "tools/example_sketches.h"

namespace penwick::bench {
namespace {

namespace fs = std::filesystem;

// The run's pages, caches and PDF, removed when the run ends.
fs::path benchFolder() {
    struct Folder {
        fs::path path =
            fs::temp_directory_path() / ("penwick-book-bench-" + std::to_string(getpid()));
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

host::Host& desktop() {
    static std::unique_ptr<host::Host> made = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static char name[] = "book_bench";
        static char* argv[] = {name, nullptr};
        std::unique_ptr<host::Host> h = host::makeDesktopHost(1, argv);
        host::setInstance(h.get());
        return h;
    }();
    return *made;
}

// A Sketchbook of n pages named as the program names them, a minute apart,
// of `strokes`-stroke pages (a few sketches over again); its paths in order.
std::vector<std::string> bookOf(const std::string& name, int n, int strokes) {
    const fs::path folder = benchFolder() / name;
    fs::create_directories(folder);
    std::vector<Sketch> kinds;
    for (unsigned seed = 1; seed <= 4; ++seed)
        kinds.push_back(syntheticSketch(strokes, 40, 1920, 1080, seed));
    const double start = makeTime(2020, 1, 1, 0, 0, 0);
    std::vector<std::string> pages;
    for (int i = 0; i < n; ++i) {
        const std::string path =
            (folder / std::string(formatTime(start + 60 * i, "%Y-%m-%d_%H-%M-%S.wnk").view()))
                .string();
        if (!fs::exists(path)) saveSketchFile(path, kinds[std::size_t(i) % kinds.size()]);
        pages.push_back(path);
    }
    return pages;
}

// The 1,000-page book with every thumbnail in the cache.
struct WarmBook {
    std::string folder;
    std::string cache;
    std::vector<std::string> pages;
};
const WarmBook& warmBook() {
    static const WarmBook book = [] {
        WarmBook b;
        b.pages = bookOf("warm", 1000, 20);
        b.folder = (benchFolder() / "warm").string();
        b.cache = (benchFolder() / "cache-warm").string();
        BandWorkers one(1);
        for (const std::string& page : b.pages)
            drawThumbnail(page, thumbnailFilesFor(page, b.cache), one);
        return b;
    }();
    return book;
}

// Handles what the toolkit has queued (the window's first showing), as the
// program's loop would.
void pump(host::Host& h) {
    host::Message m;
    while (h.peekMessage(m, host::kNoWindow, 0, 0, true)) {
        h.translateMessage(m);
        h.dispatchMessage(m);
    }
}

void waitForThumbnails(PageOverview& overview) {
    while (!overview.collectThumbnails())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void BM_OverviewFirstScreenWarmCache(benchmark::State& state) {
    host::Host& h = desktop();
    const WarmBook& book = warmBook();
    int shown = 0;
    for (auto _ : state) {
        // As F6 does it: the listing, the window on the open page (the
        // middle one), its thumbnails and its paint.
        std::vector<std::string> names = pagesInOrder(book.folder, ".wnk");
        std::vector<std::string> pages;
        for (const std::string& name : names)
            pages.push_back(book.folder + "/" + name);
        PageOverview overview(std::move(pages), 500, book.cache);
        if (!overview.create(host::kNoWindow)) {
            state.SkipWithError("the overview cannot be made");
            return;
        }
        pump(h);
        waitForThumbnails(overview);
        overview.invalidate();
        h.updateWindow(overview.handle());
        shown = overview.visibleCount();
        overview.destroy();
    }
    state.counters["pages"] = double(book.pages.size());
    state.counters["shown"] = shown;
}
BENCHMARK(BM_OverviewFirstScreenWarmCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OverviewScrollOneRow(benchmark::State& state) {
    host::Host& h = desktop();
    const WarmBook& book = warmBook();
    PageOverview overview(book.pages, 0, book.cache);
    if (!overview.create(host::kNoWindow)) {
        state.SkipWithError("the overview cannot be made");
        return;
    }
    pump(h);
    waitForThumbnails(overview);
    int step = 0;
    for (auto _ : state) {
        // Down a row, five times, then up again: thumbnails of rows coming
        // into sight are asked for, not waited for.
        overview.onKeyDown(step++ % 10 < 5 ? host::VK_DOWN : host::VK_UP, false);
        overview.collectThumbnails();
        // All of the window, as a scroll changes every cell.
        overview.invalidate();
        h.updateWindow(overview.handle());
    }
    overview.destroy();
}
BENCHMARK(BM_OverviewScrollOneRow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbnailsOf200StrokePages(benchmark::State& state) {
    const std::vector<std::string> pages = bookOf("busy", 100, 200);
    const std::string cache = (benchFolder() / "cache-cold").string();
    for (auto _ : state) {
        // A cold cache each time, as for a book never shown before.
        state.PauseTiming();
        fs::remove_all(cache);
        state.ResumeTiming();
        ThumbnailWorker worker(cache);
        for (const std::string& page : pages)
            worker.request(page);
        std::size_t done = 0;
        while (done < pages.size()) {
            done += worker.takeFinished().size();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(pages.size()));
}
BENCHMARK(BM_ThumbnailsOf200StrokePages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfOf100Pages(benchmark::State& state) {
    host::Host& h = desktop();
    const std::vector<std::string> pages = bookOf("busy", 100, 200);
    std::vector<PdfSource> sources;
    for (const std::string& page : pages)
        sources.push_back({page, nullptr});
    const std::string output = (benchFolder() / "book.pdf").string();
    for (auto _ : state) {
        const PdfOutcome outcome = writePagesPdf(h, sources, output);
        if (outcome.pagesWritten != 100) {
            state.SkipWithError(outcome.error.c_str());
            return;
        }
    }
    state.counters["bytes"] = double(fs::file_size(output));
}
BENCHMARK(BM_PdfOf100Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace penwick::bench
