// The Qt host: the shell (documents, folders and addresses opened with the
// desktop's choice, programs started) and the system's facts.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>
#include <filesystem>

#include "host/qt/qt_conversions.h"
#include "host/qt/qt_host.h"

namespace host::qt {

namespace {

// Qt 6.4 writes the .trashinfo's Path as it is, where the trash format asks
// for it URI-escaped: a file manager would restore a name holding a '%'
// under another name. A Path that is the file's own path (or, in a trash of
// the file's volume, its tail) unescaped is written again escaped; one Qt
// escaped itself is left alone.
void escapeTrashInfoPath(const QString& infoPath, const QString& original) {
    QFile info(infoPath);
    if (!info.open(QIODevice::ReadOnly)) return;
    QList<QByteArray> lines = info.readAll().split('\n');
    info.close();
    const QByteArray originalPath = QFileInfo(original).absoluteFilePath().toUtf8();
    bool changed = false;
    for (QByteArray& line : lines) {
        if (!line.startsWith("Path=")) continue;
        const QByteArray value = line.mid(5);
        const bool raw = value == originalPath || originalPath.endsWith("/" + value);
        const QByteArray escaped = QUrl::toPercentEncoding(QString::fromUtf8(value), "/");
        if (raw && escaped != value) {
            line = "Path=" + escaped;
            changed = true;
        }
    }
    if (!changed) return;
    QSaveFile rewritten(infoPath);
    if (rewritten.open(QIODevice::WriteOnly)) {
        rewritten.write(lines.join('\n'));
        rewritten.commit();
    }
}

}  // namespace

bool QtHost::shellExecute(std::string_view file, std::string_view parameters,
                          std::string_view folder, int) {
    QString path = fromUtf8(file);
    QFileInfo info(path);
    if (info.isFile() && info.isExecutable()) {
        QStringList arguments = QProcess::splitCommand(fromUtf8(parameters));
        return QProcess::startDetached(info.absoluteFilePath(), arguments, fromUtf8(folder));
    }
    // Documents, folders and web addresses open with the desktop's choice.
    QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath())
                             : QUrl::fromUserInput(path, fromUtf8(folder));
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool QtHost::moveToTrash(const std::string& path, std::string& error) {
    // The user's trash is made only inside a data folder that exists (on a
    // fresh account ~/.local/share may not yet); without one, Qt 6.4 puts
    // the file into a folder "files" of the current directory and calls
    // that a success.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const QString original = fromUtf8(path);
    QString inTrash;
    if (QFile::moveToTrash(original, &inTrash)) {
        const QFileInfo moved(inTrash);
        if (moved.isAbsolute() && moved.dir().dirName() == "files") {
            QDir trashDir = moved.dir();
            trashDir.cdUp();
            escapeTrashInfoPath(trashDir.filePath("info/" + moved.fileName() + ".trashinfo"),
                                original);
            return true;
        }
        // Somewhere no file manager looks: back where it was.
        QDir trashDir = moved.dir();
        trashDir.cdUp();
        QFile::remove(trashDir.filePath("info/" + moved.fileName() + ".trashinfo"));
        if (!QFile::rename(inTrash, original)) {
            error = "it was moved to " + inTrash.toStdString() + " instead of a trash";
            return false;
        }
        error = "no trash could be found for it";
        return false;
    }
    // Qt tells no reason; what remains to look at is whether the file is
    // still there and whether its folder may be changed at all.
    QFileInfo info(fromUtf8(path));
    if (!info.exists())
        error = "the file is gone";
    else if (!QFileInfo(info.absolutePath()).isWritable())
        error = "its folder cannot be changed";
    else
        error = "its file system has no trash";
    return false;
}

void QtHost::beep(std::uint32_t) {
    QApplication::beep();
}

std::string QtHost::specialFolder(int id) const {
    switch (id) {
        case CSIDL_PERSONAL:
            return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                .toStdString();
        case CSIDL_APPDATA: {
            const char* config = std::getenv("XDG_CONFIG_HOME");
            if (config && config[0] == '/') return config;
            const char* home = std::getenv("HOME");
            return std::string(home ? home : "") + "/.config";
        }
        default:
            return {};
    }
}

std::string QtHost::modulePath() const {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// Qt hands the name to Wayland as the app id of each window it makes; on
// X11 the desktop matches windows by their class instead (StartupWMClass).
void QtHost::setDesktopEntry(std::string_view name) {
    QGuiApplication::setDesktopFileName(fromUtf8(name));
}

std::string QtHost::desktopEntry() const {
    return QGuiApplication::desktopFileName().toStdString();
}

std::optional<DisplayMode> QtHost::displayMode() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return DisplayMode{screen->geometry().width(), screen->geometry().height(), screen->depth(),
                       int(screen->refreshRate() + 0.5)};
}

ColourRef QtHost::systemColour(int index) const {
    const QPalette palette = QApplication::palette();
    QColor c;
    switch (index) {
        case COLOR_WINDOW:
            c = palette.color(QPalette::Base);
            break;
        case COLOR_WINDOWTEXT:
            c = palette.color(QPalette::Text);
            break;
        case COLOR_HIGHLIGHT:
            c = palette.color(QPalette::Highlight);
            break;
        case COLOR_BTNFACE:
            c = palette.color(QPalette::Button);
            break;
        case COLOR_GRAYTEXT:
            c = palette.color(QPalette::Disabled, QPalette::Text);
            break;
        case COLOR_BTNTEXT:
            c = palette.color(QPalette::ButtonText);
            break;
        default:
            return 0;
    }
    return rgb(c.red(), c.green(), c.blue());
}

}  // namespace host::qt
