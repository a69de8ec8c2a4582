// The main window's Export as PDF: this page, or the whole Sketchbook in the
// order of paging, into one PDF file.
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/page_order.h"
#include "app/pages_pdf.h"
#include "app/sketchbook.h"
#include "framework/controls/message_box.h"
#include "framework/platform/file_dialog.h"
#include "framework/text/format.h"
#include "framework/text/path_names.h"
#include "host/dialogs.h"
#include "host/host.h"

namespace penwick {

namespace {

// Pairs of a description and a pattern separated by '|', the list ended by "||".
constexpr std::string_view kPdfFilter = "PDF Files (*.pdf)|*.pdf|All Files|*.*||";

// The name offered: the page's own with ".pdf", or the Sketchbook's.
std::string offeredName(const std::string& page, bool wholeBook) {
    if (wholeBook) return "Sketchbook.pdf";
    // A page never saved has no name of its own.
    if (page.empty()) return "Untitled.pdf";
    std::string name(fileNameOf(page));
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".pdf";
}

}  // namespace

void MainFrame::exportPdf() {
    const std::string& book = sketchbookFolder();
    // Without a book folder there are no pages, and no question is asked.
    const std::vector<std::string> pages =
        book.empty() ? std::vector<std::string>() : pagesInOrder(book, ".wnk");
    bool wholeBook = false;
    if (!pages.empty()) {
        // Yes exports the whole book, No only this page; Cancel or closing the box ends the
        // command.
        switch (messageBox(handle(),
                           format("Export every page of the Sketchbook (%d) into one PDF?\nNo "
                                  "exports this page only.",
                                  int(pages.size()))
                               .view(),
                           "", host::MB_YESNOCANCEL | host::MB_ICONQUESTION)) {
            case host::IDYES:
                wholeBook = true;
                break;
            case host::IDNO:
                break;
            default:
                return;
        }
    }
    FileDialog dialog;
    // The dialog opens in the book's folder; only an answer of 1 goes on.
    if (dialog.run(false, "pdf", offeredName(currentFile_, wholeBook),
                   host::OFN_OVERWRITEPROMPT | host::OFN_HIDEREADONLY, kPdfFilter, handle(),
                   book) != 1)
        return;
    const std::string chosen(dialog.result(0).view());
    if (chosen.empty()) return;

    // The open page goes in as the window shows it, changes and all.
    std::vector<PdfSource> sources;
    if (wholeBook) {
        for (const std::string& name : pages) {
            std::string path = book + "/" + name;
            // The open page is found by its full path and given as the window's drawing; every
            // other page is read from its file while the PDF is written.
            const bool open = path == currentFile_;
            sources.push_back({std::move(path), open ? &view_->page() : nullptr});
        }
    } else {
        // The current page alone, given by its drawing, so it is exported even when it was never
        // saved.
        sources.push_back({currentFile_, &view_->page()});
    }
    const PdfOutcome outcome = writePagesPdf(host::instance(), sources, chosen);

    std::string report;
    // The reason for a failure comes first, the pages left out after a blank line.
    if (!outcome.error.empty())
        report = format("The PDF %s cannot be written:\n%s", chosen.c_str(), outcome.error.c_str())
                     .c_str();
    if (!outcome.skipped.empty()) {
        if (!report.empty()) report += "\n\n";
        // When no page was written, the pages are not described as left out of a file.
        report += outcome.pagesWritten > 0 ? "These pages cannot be read and are left out:"
                                           : "These pages cannot be read:";
        // A box of a few lines, however many pages of a large Sketchbook
        // are left out.
        constexpr std::size_t kListed = 10;
        for (std::size_t i = 0; i < outcome.skipped.size() && i < kListed; ++i)
            report += "\n" + outcome.skipped[i];
        // With 13 pages left out, 10 are listed and "and 3 more" follows.
        if (outcome.skipped.size() > kListed)
            report += format("\nand %d more", int(outcome.skipped.size() - kListed)).c_str();
    }
    // Full success shows no box; an exclamation mark marks a file written with pages left out, the
    // hand a file not written.
    if (!report.empty())
        messageBox(
            handle(), report, "",
            host::MB_OK | (outcome.error.empty() ? host::MB_ICONEXCLAMATION : host::MB_ICONHAND));
}

}  // namespace penwick
