// penwick-export: turns a sketch file into SVG, compressed SVG, PNG or a
// fresh sketch file, seen as the window of the given size would show it;
// or into a thumbnail, the whole drawing in a square PNG (the desktop's
// thumbnailer runs it so); or several sketch files into one PDF, a page
// each.
//
// Exit status: 0 done; 1 the input could not be read or the output not
// written (nothing is created then; for a PDF, no page could be written);
// 2 bad arguments.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/page_file.h"
#include "app/pages_pdf.h"
#include "framework/text/path_names.h"
#include "host/desktop_host.h"
#include "model/drawing_fit.h"
#include "model/sketch.h"
#include "model/sketch_file.h"
#include "render/png_file.h"
#include "render/sketch_drawing.h"
#include "tools/export_arguments.h"

namespace {

using namespace penwick;

constexpr const char* kUsage =
    "usage: penwick-export [--size WIDTHxHEIGHT | --thumbnail SIZE] INPUT OUTPUT\n"
    "       penwick-export INPUT... OUTPUT.pdf\n";

constexpr const char* kHelp =
    "usage: penwick-export [--size WIDTHxHEIGHT | --thumbnail SIZE] INPUT OUTPUT\n"
    "       penwick-export INPUT... OUTPUT.pdf\n"
    "\n"
    "Exports a Penwick sketch file as the drawing window of the given size\n"
    "shows it: the view is fitted to WIDTHxHEIGHT pixels (default 1024x768,\n"
    "each side from 1 to 8192) before anything is drawn.\n"
    "\n"
    "INPUT   a sketch file (.wnk) of any version Penwick reads, compressed or not.\n"
    "OUTPUT  chosen by its extension, in any case:\n"
    "          .svg   SVG; the view box is the window, in eighths of a pixel\n"
    "          .svgz  gzip-compressed SVG\n"
    "          .png   the picture as Penwick's own rasterizer draws it\n"
    "          .pdf   every INPUT a page, in the order given: the whole drawing\n"
    "                 as filled vector paths, fitted into A4 paper inside margins\n"
    "                 of 10 mm, turned on its side for a drawing wider than tall;\n"
    "                 an INPUT that cannot be read is named and left out\n"
    "          other  a sketch file of the current version (gzip-compressed)\n"
    "        An existing OUTPUT is replaced only once the new one is complete,\n"
    "        and only when it is a regular file (or a link to one).\n"
    "\n"
    "Options:\n"
    "  --size WIDTHxHEIGHT   the window size in pixels (also --size=WIDTHxHEIGHT)\n"
    "  --thumbnail SIZE      a thumbnail: the whole drawing fitted into a square of\n"
    "                        SIZE x SIZE pixels (1 to 8192), written as PNG whatever\n"
    "                        OUTPUT is called (also --thumbnail=SIZE)\n"
    "  --help                show this text\n"
    "  --                    end of options (for names that start with '-')\n"
    "\n"
    "Exit status: 0 on success; 1 when INPUT cannot be opened, is no regular\n"
    "file, is empty, truncated or damaged, has an unknown version, or OUTPUT\n"
    "cannot be written (no output file is created then), or, for a PDF, when no\n"
    "page could be written; 2 for bad arguments.\n";

// Reads the whole input; on failure says why, naming the file.
bool loadInput(const std::string& path, Sketch& sketch, std::string& error) {
    const ReadResult read = loadSketchFile(path, sketch);
    if (!read) error = read.error;
    return bool(read);
}

// Every input a page of one PDF, drawn by the desktop's PDF writer, which
// needs no display: without one it draws off screen.
int exportPdf(const ExportArguments& a, char* program) {
#ifndef PENWICK_EXPORT_PDF
    (void)program;
    std::fprintf(stderr, "penwick-export: %s: this build writes no PDF (it has no Qt)\n",
                 a.output.c_str());
    return 1;
#else
    // Without a display, a platform inherited from a desktop session (xcb,
    // wayland) would abort the toolkit: off screen it is then, always.
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "offscreen", noDisplay ? 1 : 0);
    int argc = 1;
    char* argv[] = {program, nullptr};
    std::unique_ptr<host::Host> desktop = host::makeDesktopHost(argc, argv);
    host::setInstance(desktop.get());
    std::vector<PdfSource> sources;
    for (const std::string& input : a.inputs)
        sources.push_back({input, nullptr});
    const PdfOutcome outcome = writePagesPdf(*desktop, sources, a.output);
    host::setInstance(nullptr);
    for (const std::string& skipped : outcome.skipped)
        std::fprintf(stderr, "penwick-export: %s (left out)\n", skipped.c_str());
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "penwick-export: %s\n", outcome.error.c_str());
        return 1;
    }
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ExportArguments a = parseExportArguments(args);
    if (a.action == ExportArguments::Action::Help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (a.action == ExportArguments::Action::Invalid) {
        std::fprintf(stderr, "penwick-export: %s\n%s", a.error.c_str(), kUsage);
        return 2;
    }
    if (a.pdf) return exportPdf(a, argc > 0 ? argv[0] : nullptr);

    Sketch sketch;
    std::string error;
    if (!loadInput(a.input, sketch, error)) {
        std::fprintf(stderr, "penwick-export: %s: %s\n", a.input.c_str(), error.c_str());
        return 1;
    }
    // As the canvas does before every redraw; a thumbnail shows it all.
    if (a.thumbnail)
        fitDrawingInto(sketch, a.width, a.width);
    else
        sketch.setWindowFit(a.width, a.height);

    SaveResult saved;
    if (a.thumbnail || hasExtension(a.output, "png")) {
        PixelBuffer picture;
        if (!drawSketchPicture(sketch, a.width, a.height, picture)) {
            std::fprintf(stderr, "penwick-export: %s: not enough memory for the picture\n",
                         a.output.c_str());
            return 1;
        }
        saved = savePng(a.output, picture);
    } else {
        saved = saveToFile(a.output, sketch, ClientRect{0, 0, a.width, a.height});
    }
    if (!saved) {
        std::fprintf(stderr, "penwick-export: %s\n", saved.error.c_str());
        return 1;
    }
    return 0;
}
