#include "app/pages_pdf.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "canvas/vector_drawing.h"
#include "framework/text/path_names.h"
#include "model/drawing_fit.h"
#include "model/safe_save.h"
#include "model/sketch_file.h"
#include "model/temporary_files.h"

namespace penwick {

namespace {

namespace fs = std::filesystem;

// A drawing wider than tall goes on paper turned on its side.
host::PageOrientation orientationFor(const Sketch& drawing) {
    Sketch probe = drawing;
    fitDrawingInto(probe, 1000, 1000);
    const RectF box = probe.drawingBounds();
    return box.width() > box.height() ? host::PageOrientation::landscape
                                      : host::PageOrientation::portrait;
}

std::string reasonOf(int error) {
    return error != 0 ? std::strerror(error) : "the PDF writer failed";
}

// One page: the paper colour over the area inside the margins, the drawing
// fitted into it.
bool drawPage(host::Host& host, host::PrinterContext& printer, const Sketch& page, bool first) {
    // The first page is turned by the settings the document began with.
    if (!first) printer.setPageOrientation(orientationFor(page));
    if (printer.startPage() < 1) return false;
    host::DeviceContext& dc = printer.dc();
    const int width = dc.deviceCaps(host::HORZRES);
    const int height = dc.deviceCaps(host::VERTRES);
    const host::Brush paper = host.createSolidBrush(host::fromRgbColour(page.background));
    const host::Brush previous = dc.selectBrush(paper);
    dc.fillRect({0, 0, width, height});
    dc.selectBrush(previous);
    host.deleteBrush(paper);
    Sketch fitted = page;
    fitDrawingInto(fitted, width, height);
    drawSketchVector(host, dc, fitted, 1.0);
    return printer.endPage() >= 1;
}

}  // namespace

host::PrintSettings pdfPaper(const std::string& output) {
    host::PrintSettings paper;
    paper.outputFile = output;
    paper.paperName = "A4";
    paper.paperWidthMm = 210;
    paper.paperHeightMm = 297;
    paper.margins = host::PageMargins{10, 10, 10, 10};
    return paper;
}

PdfOutcome writePagesPdf(host::Host& host, const std::vector<PdfSource>& sources,
                         const std::string& output) {
    PdfOutcome outcome;
    // The print job writes a file of its own choosing by name; the safe
    // save then copies it into place, so that the PDF is saved as a sketch
    // is: a link kept and the file it points to replaced, a link to nothing
    // or anything but a regular file refused before a page is drawn, the
    // old file's permissions kept, the new one flushed before the rename.
    const fs::path folder =
        fs::path(output).has_parent_path() ? fs::path(output).parent_path() : fs::path(".");
    const std::string drawn = (folder / newTemporaryName()).string();
    const SaveResult saved = safeSave(output, SaveCompression::None, [&](ByteStream& out) {
        // One page read at a time. The document begins with the first page
        // that can be read, so a PDF of none is never begun.
        std::unique_ptr<host::PrinterContext> printer;
        for (const PdfSource& source : sources) {
            Sketch read;
            const Sketch* page = source.drawing;
            if (!page) {
                const ReadResult result = loadSketchFile(source.path, read);
                if (!result) {
                    outcome.skipped.push_back(source.path + ": " + result.error);
                    continue;
                }
                page = &read;
            }
            const bool first = !printer;
            if (first) {
                host::PrintSettings paper = pdfPaper(drawn);
                paper.orientation = orientationFor(*page);
                printer = host.createPrinterContext(paper);
                if (!printer) {
                    outcome.error = "the PDF writer cannot be had";
                    return false;
                }
                errno = 0;
                if (printer->startDocument(std::string(fileNameOf(output))) < 1) {
                    outcome.error = output + ": " + reasonOf(errno);
                    return false;
                }
            }
            if (!drawPage(host, *printer, *page, first)) {
                outcome.error = output + ": " + reasonOf(errno);
                return false;
            }
            ++outcome.pagesWritten;
        }
        if (!printer) {
            outcome.error = "no page could be read";
            return false;
        }
        if (printer->endDocument() < 1) {
            outcome.error = output + ": " + reasonOf(errno);
            return false;
        }
        printer.reset();
        std::ifstream in(drawn, std::ios::binary);
        char chunk[64 * 1024];
        while (in) {
            in.read(chunk, sizeof chunk);
            if (in.gcount() > 0) out.write(chunk, int32_t(in.gcount()));
        }
        if (in.bad() || !in.eof()) {
            outcome.error = output + ": the PDF writer's file cannot be read back";
            return false;
        }
        return true;
    });
    std::error_code code;
    fs::remove(drawn, code);
    if (!saved && outcome.error.empty()) outcome.error = saved.error;
    if (!outcome.error.empty()) outcome.pagesWritten = 0;
    return outcome;
}

}  // namespace penwick
