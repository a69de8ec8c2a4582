#pragma once
// The Qt side of the tablet-rate benchmark: the Qt host, and pen events
// posted into Qt's queue at the benchmark's own times, as a tablet's arrive.
// bench/qt_pen.cpp is the one benchmark source that includes Qt and host/qt/
// (tests/layering_check.sh allows it by name); this header, and so the
// benchmark itself, shows only the host interface.

#include <memory>

#include "host/host.h"

namespace penwick::bench {

enum class PenEvent { press, move, release };

class QtPen {
  public:
    // Makes the Qt host (and with it the toolkit's application object) and
    // a pen device with position and pressure.
    QtPen(int argc, char** argv);
    ~QtPen();
    QtPen(const QtPen&) = delete;
    QtPen& operator=(const QtPen&) = delete;

    host::Host& host();
    // Posts one event of the pen at (x, y), client pixels of `window`, with
    // a pressure of 0 .. 1; the tip touches for a press and a move.
    void post(host::Window window, PenEvent event, double x, double y, double pressure);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace penwick::bench
