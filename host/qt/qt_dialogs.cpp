// The Qt host: the system's message box, file dialogs and print dialog.
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "host/qt/printer_settings.h"
#include "host/qt/qt_conversions.h"
#include "host/qt/qt_host.h"

namespace host::qt {

// Runs the message box modally and returns the ID of the answer the user chose: the type's low
// four bits choose the buttons, and the next four bits choose the icon.
int QtHost::messageBox(Window owner, std::string_view text, std::string_view title,
                       std::uint32_t type) {
    QMessageBox box(outerWidget(owner));
    box.setText(fromUtf8(text));
    box.setWindowTitle(fromUtf8(title));
    // Only the bits under 0xF0 pick the icon; a value not listed leaves the box without one.
    switch (type & 0xF0) {
        case MB_ICONHAND:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONASTERISK:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    // Pairs each Qt button with the answer returned for it; the first pair in each set becomes the
    // default button.
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    // Any button code not listed here gets the single Ok button.
    switch (type & 0x0F) {
        case MB_OKCANCEL:
            choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_ABORTRETRYIGNORE:
            choices = {{QMessageBox::Abort, IDABORT},
                       {QMessageBox::Retry, IDRETRY},
                       {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            choices = {{QMessageBox::Yes, IDYES},
                       {QMessageBox::No, IDNO},
                       {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO:
            choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
            break;
        case MB_RETRYCANCEL:
            choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        default:
            choices = {{QMessageBox::Ok, IDOK}};
            break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    // Enter therefore picks Ok, Abort, Yes or Retry, whichever comes first in the set.
    box.setDefaultButton(choices.front().button);
    // exec returns the StandardButton pressed, and each choice is matched against it; a close
    // without a button matches none.
    int result = box.exec();
    for (const Choice& c : choices)
        if (result == c.button) return c.answer;
    // Closed by the window's close box or Escape: Cancel where there is one,
    // else the only button.
    for (const Choice& c : choices)
        if (c.answer == IDCANCEL) return IDCANCEL;
    // With no Cancel in the set, a one-button set returns its only answer, IDOK;
    // Abort/Retry/Ignore and Yes/No return IDCANCEL here.
    return choices.size() == 1 ? choices.front().answer : IDCANCEL;
}

namespace {
// "Penwick Files (*.wnk)" with "*.wnk;*.WNK" becomes Qt's
// "Penwick Files (*.wnk *.WNK)".
QString qtFilter(const FileFilter& filter) {
    // A description that already ends in a parenthesised pattern list loses that list, so Qt's own
    // list is not doubled; open > 0 keeps a description that starts with '('.
    QString description = fromUtf8(filter.description).trimmed();
    int open = int(description.lastIndexOf(QLatin1Char('(')));
    if (open > 0 && description.endsWith(QLatin1Char(')')))
        description = description.left(open).trimmed();
    QString patterns = fromUtf8(filter.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // An empty pattern list becomes "*", which matches every file.
    if (patterns.trimmed().isEmpty()) patterns = QStringLiteral("*");
    // simplified collapses the spaces left by the ';' replacement, e.g. "*.a; *.b" becomes "*.a
    // *.b".
    return description + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
}
}  // namespace

FileDialogAnswer QtHost::fileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(outerWidget(request.owner));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only opening can select several files; saving always takes one name, existing or not.
    if (request.open)
        dialog.setFileMode((request.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                  : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // Qt confirms overwrites by default, so the prompt is turned off when the flag is absent.
    if (!(request.flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const FileFilter& f : request.filters)
        filters << qtFilter(f);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
    if (!request.initialFolder.empty()) dialog.setDirectory(fromUtf8(request.initialFolder));
    // This runs after the initial folder is set, so a name with a folder part overrides that
    // folder; a relative one is resolved against the process's current directory. A name that is a
    // folder selects no file.
    if (!request.initialName.empty()) {
        QFileInfo initial(fromUtf8(request.initialName));
        if (initial.isAbsolute() || request.initialName.find('/') != std::string::npos)
            dialog.setDirectory(initial.absolutePath());
        if (!initial.isDir()) dialog.selectFile(initial.fileName());
    }
    FileDialogAnswer answer;
    // A cancelled dialog gives an answer with no files.
    if (dialog.exec() != QDialog::Accepted) return answer;
    for (const QString& file : dialog.selectedFiles())
        answer.files.push_back(file.toStdString());
    // Keeps only the first file when multiple selection was not asked for.
    if (!(request.flags & OFN_ALLOWMULTISELECT) && answer.files.size() > 1) answer.files.resize(1);
    return answer;
}

bool QtHost::printDialog(Window owner, PrintSettings& settings) {
    QPrinter printer(QPrinter::HighResolution);
    applyPrintSettings(printer, settings);
    // Taken before the dialog runs, so readPrintSettings receives the margins as they were offered
    // along with the printer as the user left it.
    const QMarginsF offeredMargins = marginsMm(printer);
    QPrintDialog dialog(&printer, outerWidget(owner));
    // The maximum is raised to minPage when smaller, so the allowed range is never inverted.
    dialog.setMinMax(settings.minPage, std::max(settings.minPage, settings.maxPage));
    dialog.setFromTo(settings.fromPage, settings.toPage);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    // Printing a selection is offered unless PD_NOSELECTION is set; page ranges are always
    // offered.
    options.setFlag(QAbstractPrintDialog::PrintSelection, !(settings.flags & PD_NOSELECTION));
    options.setFlag(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOptions(options);
    if (settings.flags & PD_PAGENUMS) dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    // On cancel, none of the dialog's choices reach settings.
    if (dialog.exec() != QDialog::Accepted) return false;
    readPrintSettings(printer, offeredMargins, settings);
    // The page numbers are written back only for a page range; otherwise PD_PAGENUMS is cleared
    // and the old fromPage and toPage stay.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        settings.flags |= PD_PAGENUMS;
        settings.fromPage = dialog.fromPage();
        settings.toPage = dialog.toPage();
    } else {
        settings.flags &= ~PD_PAGENUMS;
    }
    return true;
}

}  // namespace host::qt
