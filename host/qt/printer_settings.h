#pragma once
// The print settings on a QPrinter and back: the print dialog offers them
// on one and reads the user's choice from it, and a print job prints on one
// set up from them.

#include <QPrinter>

#include "host/dialogs.h"

namespace host::qt {

// Puts the settings' printer, file, copies, paper, orientation and margins
// on `printer`. Without margins in the settings, a printer keeps its own
// and a PDF file is printed on the whole paper.
void applyPrintSettings(QPrinter& printer, const PrintSettings& settings);

// Reads back what a print dialog left on `printer` into `settings`: the
// printer, file, copies, paper and orientation, and the margins when they
// differ from `offeredMargins` (the printer's before the dialog), so that
// margins the user never touched stay the printer's own.
void readPrintSettings(const QPrinter& printer, const QMarginsF& offeredMargins,
                       PrintSettings& settings);

// The printer's margins in millimetres.
QMarginsF marginsMm(const QPrinter& printer);

}  // namespace host::qt
