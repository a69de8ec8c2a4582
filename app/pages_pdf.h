#pragma once
// Pages into one PDF file: one PDF page each, in the order given, drawn as
// the printer draws them (filled vector paths) but each whole drawing fitted
// into the paper inside its margins, on paper turned the way that suits it
// (landscape for a drawing wider than tall, where the output allows it).
// A page that cannot be read is left out and named; the file is written
// whenever one page could be, and never when none could.
//
// FIXME: a page of 200 strokes takes about 50 ms, two thirds of it in the
// toolkit's PDF writer compressing the page's paths (zlib's default level,
// which it offers no way to change): a Sketchbook of 100 such pages takes
// about 5 s of processor time.

#include <string>
#include <vector>

#include "host/host.h"
#include "model/sketch.h"

namespace penwick {

// One page of the document: a sketch file, read when its turn comes, or a
// drawing at hand (the window's page with its unsaved changes).
struct PdfSource {
    std::string path;
    const Sketch* drawing = nullptr;
};

struct PdfOutcome {
    int pagesWritten = 0;
    // "NAME: why", one for each page left out.
    std::vector<std::string> skipped;
    // Why the file could not be written at all; empty when it was.
    std::string error;
};

// The paper of every page: A4, with margins of 10 mm.
host::PrintSettings pdfPaper(const std::string& output);

// Writes the sources into the PDF file `output` through the host's print
// jobs, replacing it once the new one is complete by the safe save
// (model/safe_save.h): a link stays a link to the file replaced, the mode
// is kept, and a link to nothing or anything but a regular file is
// refused.
PdfOutcome writePagesPdf(host::Host& host, const std::vector<PdfSource>& sources,
                         const std::string& output);

}  // namespace penwick
