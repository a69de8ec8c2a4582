// The Qt host: print jobs on a QPrinter, a PDF file when the settings name
// one, on the paper, turned and within the margins the settings give.
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cerrno>

#include "host/qt/painter_context.h"
#include "host/qt/printer_settings.h"
#include "host/qt/qt_conversions.h"
#include "host/qt/qt_host.h"

namespace host::qt {

QMarginsF marginsMm(const QPrinter& printer) {
    return printer.pageLayout().margins(QPageLayout::Millimeter);
}

void applyPrintSettings(QPrinter& printer, const PrintSettings& settings) {
    if (!settings.printerName.empty()) printer.setPrinterName(fromUtf8(settings.printerName));
    if (!settings.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fromUtf8(settings.outputFile));
    }
    printer.setCopyCount(std::max(settings.copies, 1));
    if (settings.paperWidthMm > 0 && settings.paperHeightMm > 0) {
        // A size of a known paper becomes that paper, with its own name.
        printer.setPageSize(QPageSize(QSizeF(settings.paperWidthMm, settings.paperHeightMm),
                                      QPageSize::Millimeter, fromUtf8(settings.paperName),
                                      QPageSize::FuzzyMatch));
    }
    printer.setPageOrientation(settings.orientation == PageOrientation::landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    if (settings.margins) {
        const PageMargins& m = *settings.margins;
        printer.setFullPage(false);
        printer.setPageMargins(QMarginsF(m.left, m.top, m.right, m.bottom),
                               QPageLayout::Millimeter);
    } else if (!settings.outputFile.empty()) {
        // A file has no edge a printer cannot reach: the page is the whole
        // paper. A printer's page is the part it can print on.
        printer.setFullPage(true);
    }
}

void readPrintSettings(const QPrinter& printer, const QMarginsF& offeredMargins,
                       PrintSettings& settings) {
    settings.printerName = printer.printerName().toStdString();
    settings.outputFile = printer.outputFileName().toStdString();
    settings.copies = printer.copyCount();
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    settings.paperName = layout.pageSize().name().toStdString();
    settings.paperWidthMm = paper.width();
    settings.paperHeightMm = paper.height();
    settings.orientation = layout.orientation() == QPageLayout::Landscape
                               ? PageOrientation::landscape
                               : PageOrientation::portrait;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    if (m != offeredMargins)
        settings.margins = PageMargins{m.left(), m.top(), m.right(), m.bottom()};
}

namespace {
// A print job on a QPrinter: the pages are the printer's pages in order.
class Printer : public PrinterContext {
  public:
    Printer(const QtHost& host, const PrintSettings& settings)
        : printer_(QPrinter::HighResolution) {
        applyPrintSettings(printer_, settings);
        dc_ = std::make_unique<PainterContext>(host, paintDeviceCaps(printer_));
    }
    ~Printer() override {
        if (dc_->painter().isActive()) dc_->painter().end();
    }
    bool valid() const { return printer_.isValid(); }
    DeviceContext& dc() override { return *dc_; }
    // The document opens the output (the PDF file, or the print job) at
    // once, so a file that cannot be written fails the start, as the
    // platform's document start does; the first page comes with it.
    int startDocument(const std::string& name) override {
        if (started_) return errno = EBUSY, 0;
        printer_.setDocName(fromUtf8(name));
        errno = 0;
        if (!dc_->painter().begin(&printer_)) {
            if (errno == 0) errno = EIO;
            return 0;
        }
        started_ = true;
        pages_ = 0;
        return 1;
    }
    bool setPageOrientation(PageOrientation orientation) override {
        if (pageOpen_ || printer_.outputFormat() != QPrinter::PdfFormat) return false;
        // Taken by the next new page; the first page is begun with the
        // document, so before it the whole document turns.
        if (!printer_.setPageOrientation(orientation == PageOrientation::landscape
                                             ? QPageLayout::Landscape
                                             : QPageLayout::Portrait))
            return false;
        dc_->setCaps(paintDeviceCaps(printer_));
        return true;
    }
    int startPage() override {
        if (!started_ || pageOpen_) return errno = EINVAL, 0;
        if (pages_ > 0 && !printer_.newPage()) return errno = EIO, 0;
        pageOpen_ = true;
        ++pages_;
        return 1;
    }
    int endPage() override {
        if (!pageOpen_) return errno = EINVAL, 0;
        pageOpen_ = false;
        return 1;
    }
    int endDocument() override {
        if (!started_) return errno = EINVAL, 0;
        started_ = false;
        if (dc_->painter().isActive() && !dc_->painter().end()) return errno = EIO, 0;
        return 1;
    }

  private:
    QPrinter printer_;
    std::unique_ptr<PainterContext> dc_;
    bool started_ = false;
    bool pageOpen_ = false;
    int pages_ = 0;
};
}  // namespace

std::unique_ptr<PrinterContext> QtHost::createPrinterContext(const PrintSettings& settings) {
    auto printer = std::make_unique<Printer>(*this, settings);
    if (!printer->valid()) {
        errno = ENODEV;
        return nullptr;
    }
    return printer;
}

}  // namespace host::qt
