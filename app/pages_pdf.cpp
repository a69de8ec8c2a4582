#include "app/pages_pdf.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "canvas/vector_drawing.h"
#include "framework/text/path_names.h"
#include "model/drawing_fit.h"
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
    std::error_code code;
    if (fs::exists(output, code) && !fs::is_regular_file(output, code)) {
        outcome.error = output + " is not a regular file";
        return outcome;
    }
    const fs::path target(output);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string temporary = (folder / newTemporaryName()).string();

    // One page read at a time. The document begins with the first page
    // that can be read, so a PDF of none is never begun, and it replaces
    // the old file only once complete.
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
            host::PrintSettings paper = pdfPaper(temporary);
            paper.orientation = orientationFor(*page);
            printer = host.createPrinterContext(paper);
            if (!printer) {
                outcome.error = "the PDF writer cannot be had";
                return outcome;
            }
            errno = 0;
            if (printer->startDocument(std::string(fileNameOf(output))) < 1) {
                outcome.error = output + ": " + reasonOf(errno);
                break;
            }
        }
        if (!drawPage(host, *printer, *page, first)) {
            outcome.error = output + ": " + reasonOf(errno);
            break;
        }
        ++outcome.pagesWritten;
    }
    if (!printer) {
        outcome.error = "no page could be read";
        return outcome;
    }
    if (outcome.error.empty() && printer->endDocument() < 1)
        outcome.error = output + ": " + reasonOf(errno);
    printer.reset();
    if (outcome.error.empty()) {
        fs::rename(temporary, target, code);
        if (code) outcome.error = output + ": " + code.message();
    }
    if (!outcome.error.empty()) {
        fs::remove(temporary, code);
        outcome.pagesWritten = 0;
    }
    return outcome;
}

}  // namespace penwick
