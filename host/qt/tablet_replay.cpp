/*
 * Plays a text file of pen samples into the shown tablet widget as Qt tablet events, one sample
 * per timer tick. The timer starts at construction, and each tick tries to load the file until it
 * has samples, so a file that appears later is still picked up. After the last sample a lift is
 * sent if the tip is still down, the timer stops and the file is renamed.
 */
#include "host/qt/tablet_replay.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTimerEvent>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "host/qt/qt_host.h"

namespace host::qt {

namespace {

// One sample per 20 ms, so 50 samples play in one second.
constexpr int kSamplePeriodMs = 20;

// Skips spaces and tabs, then parses and consumes one number; false when none starts there.
bool readNumber(std::string_view& rest, double& value) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    const char* end = rest.data() + rest.size();
    auto [next, error] = std::from_chars(rest.data(), end, value);
    if (error != std::errc() || next == rest.data()) return false;
    rest.remove_prefix(std::size_t(next - rest.data()));
    return true;
}

// Returns the next run up to a space, tab or carriage return, after skipping blanks; empty at the
// line's end.
std::string_view readWord(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    const std::size_t end = std::min(rest.find_first_of(" \t\r"), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The optional TOOL [BUTTONS] after the three numbers; false when they are
// anything else.
bool readToolAndButtons(std::string_view rest, ReplaySample& s) {
    const std::string_view tool = readWord(rest);
    if (tool.empty()) return true;
    if (tool != "pen" && tool != "eraser") return false;
    s.eraser = tool == "eraser";
    const std::string_view buttons = readWord(rest);
    if (!buttons.empty()) {
        // One digit 0 to 3: bit 1 is the lower barrel switch, bit 2 the upper, as play reads them.
        if (buttons.size() != 1 || buttons[0] < '0' || buttons[0] > '3') return false;
        s.buttons = unsigned(buttons[0] - '0');
    }
    return readWord(rest).empty();
}

}  // namespace

// Each line holds x, y and pressure, then optionally the tool and buttons; text after # is dropped
// and blank lines skipped. The first bad line ends the parse with nothing returned, its 1-based
// number stored in badLine when given. The first pressure test also rejects NaN.
std::optional<std::vector<ReplaySample>> parseReplaySamples(std::string_view text, int* badLine) {
    std::vector<ReplaySample> samples;
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        ReplaySample s;
        if (!readNumber(line, s.x) || !readNumber(line, s.y) || !readNumber(line, s.pressure) ||
            !readToolAndButtons(line, s) || !(s.pressure >= 0) || s.pressure > 1) {
            if (badLine) *badLine = number;
            return std::nullopt;
        }
        samples.push_back(s);
    }
    return samples;
}

TabletReplay::TabletReplay(QtHost& host, QString path) : host_(host), path_(std::move(path)) {
    timer_ = startTimer(kSamplePeriodMs);
}

void TabletReplay::timerEvent(QTimerEvent*) {
    // A file that cannot be opened is tried again next tick; one with no valid samples stops the
    // timer inside load.
    if (samples_.empty() && !load()) return;
    QWidget* widget = host_.shownTabletWidget();
    // With no tablet window shown the tick is skipped and the sample waits.
    if (!widget) return;
    if (next_ < samples_.size()) {
        play(*widget, samples_[next_++]);
        return;
    }
    // A closing copy of the last sample with pressure 0, which play turns into a release.
    if (touching_) {
        ReplaySample lift = samples_.back();
        lift.pressure = 0;
        play(*widget, lift);
    }
    killTimer(timer_);
    QFile::rename(path_, path_ + ".played");
}

bool TabletReplay::load() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return false;  // not there yet
    const QByteArray bytes = file.read(1 << 20);
    int badLine = 0;
    auto samples = parseReplaySamples(std::string_view(bytes.constData(), bytes.size()), &badLine);
    if (!samples || samples->empty()) {
        std::fprintf(stderr, "penwick: the tablet replay %s has no samples (line %d)\n",
                     qPrintable(path_), badLine);
        killTimer(timer_);
        return false;
    }
    samples_ = std::move(*samples);
    return true;
}

void TabletReplay::play(QWidget& widget, const ReplaySample& s) {
    // Made once and shared by every replay; eraser samples use the second.
    static const QPointingDevice pen(
        QStringLiteral("replayed pen"), 7301, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    static const QPointingDevice eraser(
        QStringLiteral("replayed pen eraser"), 7302, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Eraser,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const bool tip = s.pressure > 0;
    // The barrel buttons as the host reads them: the lower as Qt's middle
    // button, the upper as its right button.
    Qt::MouseButtons held = tip ? Qt::LeftButton : Qt::NoButton;
    if (s.buttons & 1u) held |= Qt::MiddleButton;
    if (s.buttons & 2u) held |= Qt::RightButton;
    // Press when the tip goes down, release when it lifts, move otherwise; for pressures 0, 0.4,
    // 0.5, 0 that is move, press, move, release.
    QEvent::Type type = QEvent::TabletMove;
    if (tip && !touching_) type = QEvent::TabletPress;
    if (!tip && touching_) type = QEvent::TabletRelease;
    touching_ = tip;
    const QPointF at(s.x, s.y);
    QTabletEvent e(type, s.eraser ? &eraser : &pen, at, widget.mapToGlobal(at), s.pressure, 0, 0, 0,
                   0, 0, Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                   held);
    e.setAccepted(false);
    QCoreApplication::sendEvent(&widget, &e);
}

// No replay unless the variable names a file; unset or empty gives null.
std::unique_ptr<TabletReplay> startTabletReplay(QtHost& host) {
    const char* path = std::getenv("PENWICK_TEST_TABLET");
    if (!path || !*path) return nullptr;
    return std::make_unique<TabletReplay>(host, QString::fromLocal8Bit(path));
}

}  // namespace host::qt
