/*
 * Builds the Qt host and a stylus device with position and pressure, and turns each post into a
 * QTabletEvent queued for the window's client widget; Parts keeps both behind a pointer so the
 * header shows only the host interface.
 */
#include "bench/qt_pen.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

#include "host/qt/qt_host.h"

namespace penwick::bench {

struct QtPen::Parts {
    explicit Parts(int argc, char** argv) : qtHost(argc, argv) {}

    host::qt::QtHost qtHost;  // first: the device needs the application object
    const QPointingDevice pen{
        QStringLiteral("rate pen"),
        4711,
        QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure,
        1,
        3};
};

QtPen::QtPen(int argc, char** argv) : parts_(std::make_unique<Parts>(argc, argv)) {}

QtPen::~QtPen() = default;

host::Host& QtPen::host() {
    return parts_->qtHost;
}

void QtPen::post(host::Window window, PenEvent event, double x, double y, double pressure) {
    QWidget* canvas = parts_->qtHost.clientWidget(window);
    const QPointF at(x, y);
    // Press and move map to their own tablet event types; anything else becomes a release.
    const QEvent::Type type = event == PenEvent::press  ? QEvent::TabletPress
                              : event == PenEvent::move ? QEvent::TabletMove
                                                        : QEvent::TabletRelease;
    // The left button is held for press and move, and a release carries no button, so the canvas
    // sees the tip lift.
    const bool tip = event != PenEvent::release;
    // Qt takes ownership of the heap event and delivers it only when the caller pumps the queue,
    // with the global position mapped from the widget's client point.
    QCoreApplication::postEvent(
        canvas, new QTabletEvent(type, &parts_->pen, at, canvas->mapToGlobal(at), pressure, 0, 0, 0,
                                 0, 0, Qt::NoModifier, tip ? Qt::LeftButton : Qt::NoButton,
                                 tip ? Qt::LeftButton : Qt::NoButton));
}

}  // namespace penwick::bench
