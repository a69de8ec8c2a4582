/*
 * Drives the Qt host for the shared conformance suite. The constructor fetches the test host and
 * installs it as the global host instance, and the destructor clears it, so a driver has to live
 * for the whole of a test. Input is built as synthetic Qt key, mouse and tablet events and sent
 * straight to the target window's client widget. settle handles the pending Qt events once.
 * letTimePass keeps the event loop running for real milliseconds, so timers and queued work can
 * fire during that time.
 */
#pragma once
// The conformance driver of the Qt host on Qt's offscreen platform: input as
// Qt events sent to the windows' client widgets, time as real time with Qt
// delivering its events meanwhile.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>
#include <string_view>

#include "host/keys.h"
#include "host/qt/qt_host.h"
#include "tests/host/qt/qt_test_host.h"

namespace conformance {

class QtDriver {
  public:
    static constexpr const char* kName = "qt";
    QtDriver() : host_(qt_test::testHost()) { host::setInstance(&host_); }
    ~QtDriver() { host::setInstance(nullptr); }

    host::HostCore& host() { return host_; }
    void settle() { QCoreApplication::processEvents(); }
    // Each processEvents call is capped at 5 ms, so the clock is checked often. A call of
    // letTimePass(20) runs several such passes until 20 ms have elapsed. With ms zero or negative,
    // no events are handled at all.
    void letTimePass(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void key(host::Window window, int vk, bool down, bool shift) {
        // What a US keyboard layout makes the X server and Qt report for the
        // few keys the suite presses: the symbol, the key's X keycode and
        // the text.
        int qtKey = 0;
        std::uint32_t keycode = 0;
        QString text;
        // For a letter, the Qt key is Key_A offset by the letter, and the text is the capital with
        // Shift and lower case otherwise. The keycode is the row's first keycode plus the letter's
        // column: 'E' is column 2 of row 0, so 24 + 2 = 26.
        if (vk >= 'A' && vk <= 'Z') {
            qtKey = Qt::Key_A + (vk - 'A');
            text = QChar(shift ? vk : vk - 'A' + 'a');
            const std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
            const std::uint32_t rowStarts[] = {24, 38, 52};
            for (int r = 0; r < 3; ++r)
                if (const auto at = rows[r].find(char(vk)); at != std::string_view::npos)
                    keycode = rowStarts[r] + std::uint32_t(at);
        } else if (vk >= '0' && vk <= '9') {
            const int digit = vk - '0';
            // With Shift, the symbol is taken from the string indexed by the digit, so Shift+'1'
            // types '!' and Shift+'0' types ')'.
            text = QChar(shift ? ")!@#$%^&*("[digit] : vk);
            qtKey = shift ? text[0].unicode() : Qt::Key_0 + digit;  // Qt::Key_Exclam for '!'
            // Digits 1 to 9 take keycodes 10 to 18, and 0 follows them on 19.
            keycode = digit == 0 ? 19 : 9 + std::uint32_t(digit);
        } else if (vk == host::VK_SHIFT) {
            qtKey = Qt::Key_Shift;
            keycode = 50;
        }
        Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        // Text goes with the press only; the release carries an empty string. Any vk outside the
        // three cases above is sent as Qt key 0 with keycode 0 and no text.
        QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, mods, keycode, 0, 0,
                    down ? text : QString());
        QCoreApplication::sendEvent(host_.clientWidget(window), &e);
    }
    void mouse(host::Window window, std::uint32_t message, host::Point client) {
        QWidget* widget = host_.clientWidget(window);
        const QPointF at(client.x, client.y);
        QEvent::Type type = message == host::WM_LBUTTONDOWN ? QEvent::MouseButtonPress
                            : message == host::WM_LBUTTONUP ? QEvent::MouseButtonRelease
                                                            : QEvent::MouseMove;
        // A press reports the left button both as the changing button and as held. A release
        // reports it as changing, with nothing held afterwards. A move has neither.
        Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &e);
    }
    void pen(host::Window window, host::TabletContext, host::Point client, double pressure,
             bool tip) {
        // Static, so the device that each event points at outlives every event sent through this
        // method.
        static const QPointingDevice device(
            QStringLiteral("conformance pen"), 4712, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        QWidget* widget = host_.clientWidget(window);
        const QPointF at(client.x, client.y);
        // With the tip down, the event is a tablet press carrying the given pressure and the left
        // button. With the tip up, it is a move with zero pressure and no button.
        QTabletEvent e(tip ? QEvent::TabletPress : QEvent::TabletMove, &device, at,
                       widget->mapToGlobal(at), tip ? pressure : 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       tip ? Qt::LeftButton : Qt::NoButton, tip ? Qt::LeftButton : Qt::NoButton);
        e.setAccepted(false);
        QCoreApplication::sendEvent(widget, &e);
    }

  private:
    // Refers to the host that qt_test::testHost() returns; the driver does not own it.
    host::qt::QtHost& host_;
};

}  // namespace conformance
