/*
 * Turns the program's drawing calls into QPainter calls and, when a recorder is set, repeats
 * fills, pixel blocks and text on the SVG recorder too. Small helpers convert colours, text flags
 * and pixel blocks into Qt's forms. Fills take the current brush's colour through the host. A path
 * builds up in path_ from beginPath to fillPath, and fillPath uses it up. drawPixels first tries
 * to copy 32-bit pixels straight into a raster image surface, and converts only the clipped part
 * to a QImage when it cannot.
 */
#include "host/qt/painter_context.h"
#include "host/qt/qt_conversions.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPaintEngine>
#include <QScreen>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "host/qt/qt_host.h"
#include "host/qt/svg_recorder.h"

namespace host::qt {

namespace {

// The colour value holds red in its low byte, green in the next and blue in the third, so 0x0000FF
// gives pure red.
QColor qtColour(ColourRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Centre wins over right, and left is the default. Vertical centring is honoured only together
// with DT_SINGLELINE; otherwise text starts at the top. A single line never wraps, and without
// DT_NOPREFIX "&File" shows F as a mnemonic.
int qtTextFlags(std::uint32_t flags) {
    int f = 0;
    f |= (flags & DT_CENTER)  ? Qt::AlignHCenter
         : (flags & DT_RIGHT) ? Qt::AlignRight
                              : Qt::AlignLeft;
    f |= ((flags & DT_VCENTER) && (flags & DT_SINGLELINE)) ? Qt::AlignVCenter : Qt::AlignTop;
    if (flags & DT_SINGLELINE)
        f |= Qt::TextSingleLine;
    else if (flags & DT_WORDBREAK)
        f |= Qt::TextWordWrap;
    if (!(flags & DT_NOPREFIX)) f |= Qt::TextShowMnemonic;
    return f;
}

// Carriage returns are dropped so that "\r\n" line ends reach Qt as single newlines; tabs are
// expanded only when the flags ask for it.
QString layoutText(std::string_view text, std::uint32_t flags) {
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    s.remove(QLatin1Char('\r'));
    if (flags & DT_EXPANDTABS) s = expandTabs(s);
    return s;
}

}  // namespace

// column counts the characters since the last newline. A tab pads with spaces to the next multiple
// of 8: in "ab\tc" the tab adds 6 spaces and c lands at column 8. The do-while always adds at
// least one space, so a tab at column 8 adds 8.
QString expandTabs(const QString& text) {
    QString out;
    int column = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('\t')) {
            do
                out += QLatin1Char(' '), ++column;
            while (column % 8 != 0);
        } else {
            out += c;
            column = c == QLatin1Char('\n') ? 0 : column + 1;
        }
    }
    return out;
}

// Pixel counts and dpi are multiplied by k and rounded, but millimetres are not, so each pixel is
// k times smaller in millimetres. Without a primary screen the defaults come back: zero sizes, 32
// bits and 96 dpi.
DeviceCaps screenCaps(double k) {
    DeviceCaps caps;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return caps;
    caps.widthPx = int(screen->geometry().width() * k + 0.5);
    caps.heightPx = int(screen->geometry().height() * k + 0.5);
    caps.widthMm = int(screen->physicalSize().width() + 0.5);
    caps.heightMm = int(screen->physicalSize().height() + 0.5);
    caps.bitsPerPixel = screen->depth();
    caps.dpiX = int(screen->logicalDotsPerInchX() * k + 0.5);
    caps.dpiY = int(screen->logicalDotsPerInchY() * k + 0.5);
    return caps;
}

// The values are listed in DeviceCaps' field order, which the aggregate initialisation depends on.
DeviceCaps paintDeviceCaps(const QPaintDevice& d) {
    return {d.width(), d.height(),      d.widthMM(),    d.heightMM(),
            d.depth(), d.logicalDpiX(), d.logicalDpiY()};
}

QImage imageOf(const PixelView& v) {
    return imageOf(v, QRect(0, 0, v.width, v.height));
}

// The wanted area is first clipped to the block; missing bits or an empty area give a null image.
// The 8-bit image points into the caller's own bytes and is not a copy. Its colour table has 4
// bytes per entry, in blue, green, red order, or a grey ramp when there is none. 32-bit pixels are
// copied one by one through memcpy, so rows need no alignment, and the fourth byte is set to 0xFF.
QImage imageOf(const PixelView& v, const QRect& wanted) {
    const QRect area = wanted.intersected(QRect(0, 0, v.width, v.height));
    if (!v.bits || area.isEmpty()) return {};
    if (v.bitsPerPixel == 8) {
        const std::uint8_t* first = v.bits + std::size_t(area.y()) * v.stride + area.x();
        QImage image(first, area.width(), area.height(), v.stride, QImage::Format_Indexed8);
        QList<QRgb> table(256);
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t* e = v.colourTable ? v.colourTable + 4 * i : nullptr;
            table[i] = e ? qRgb(e[2], e[1], e[0]) : qRgb(i, i, i);
        }
        image.setColorTable(table);
        return image;
    }
    QImage image(area.width(), area.height(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const std::uint8_t* from = v.bits + std::size_t(area.y() + y) * v.stride + area.x() * 4;
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            std::uint32_t p;
            std::memcpy(&p, from + std::size_t(x) * 4, 4);
            to[x] = p | 0xFF000000u;
        }
    }
    return image;
}

// Any index not listed here returns 0.
int PainterContext::deviceCaps(int index) const {
    switch (index) {
        case HORZSIZE:
            return caps_.widthMm;
        case VERTSIZE:
            return caps_.heightMm;
        case HORZRES:
            return caps_.widthPx;
        case VERTRES:
            return caps_.heightPx;
        case BITSPIXEL:
            return caps_.bitsPerPixel;
        case LOGPIXELSX:
            return caps_.dpiX;
        case LOGPIXELSY:
            return caps_.dpiY;
        default:
            return 0;
    }
}

// Returns false when the host has no colour for the current brush; callers then draw nothing.
bool PainterContext::brushColour(QColor& colour) const {
    const std::optional<ColourRef> c = host_.brushColour(brush());
    if (!c) return false;
    colour = qtColour(*c);
    return true;
}

// The painter and the recorder are handled separately, so a context whose painter is not active
// still records the fill.
void PainterContext::fillRect(const Rect& rect) {
    QColor colour;
    if (rect.isEmpty() || !brushColour(colour)) return;
    if (painter_.isActive()) painter_.fillRect(qtRect(rect), colour);
    if (recorder_) recorder_->fillRect(qtRect(rect), colour);
}

void PainterContext::beginPath() {
    path_ = QPainterPath();
}
// Points are added to path_ until fillPath. endPath does nothing, so the path survives it.
void PainterContext::moveTo(Point to) {
    path_.moveTo(to.x, to.y);
}
void PainterContext::bezierTo(Point c1, Point c2, Point end) {
    path_.cubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}
void PainterContext::closeFigure() {
    path_.closeSubpath();
}

void PainterContext::fillPath() {
    // Taking path_ by exchange leaves it empty even when nothing gets drawn, so the next figure
    // starts fresh.
    QPainterPath path = std::exchange(path_, QPainterPath());
    QColor colour;
    if (path.isEmpty() || !brushColour(colour)) return;
    // FillMode::winding fills every enclosed area; the alternate mode leaves out regions that are
    // enclosed an even number of times.
    path.setFillRule(fillMode_ == FillMode::winding ? Qt::WindingFill : Qt::OddEvenFill);
    if (painter_.isActive()) painter_.fillPath(path, colour);
    if (recorder_) recorder_->fillPath(path, colour);
}

namespace {

// With SSE2, four pixels at a time are ORed with an unaligned load and store, and the scalar loop
// does the rest: a count of 10 takes two vector steps and then 2 single pixels.
void setOpaque(std::uint32_t* pixels, int count) {
    int i = 0;
#ifdef __SSE2__
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        auto* four = reinterpret_cast<__m128i*>(pixels + i);
        _mm_storeu_si128(four, _mm_or_si128(_mm_loadu_si128(four), alpha));
    }
#endif
    for (; i < count; ++i)
        pixels[i] |= 0xFF000000u;
}

}  // namespace

// 32-bit pixels go straight into a surface of 32-bit pixels that the
// painter only moves them onto, with the fourth byte set on the way: the
// image copy and Qt's blit of it each took a tenth of a pan's step on a
// whole window of a heavy page. Returns false where Qt must draw them.
bool PainterContext::copyOpaque(int x, int y, const PixelView& pixels, const QRect& area) {
    QPaintEngine* engine = painter_.paintEngine();
    // A plain copy gives the same result as Qt only when the source is 32-bit and fully opaque
    // after setOpaque. The painter must also be at full opacity, using source-over or source mode,
    // drawing on a QImage whose pixels have the same layout, under an integer translation at most.
    // With alpha 0xFF, premultiplied and straight pixels are the same bytes.
    if (pixels.bitsPerPixel != 32 || !engine || engine->type() != QPaintEngine::Raster ||
        painter_.opacity() != 1.0 ||
        (painter_.compositionMode() != QPainter::CompositionMode_SourceOver &&
         painter_.compositionMode() != QPainter::CompositionMode_Source))
        return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return false;
    auto* surface = static_cast<QImage*>(device);
    if (surface->format() != QImage::Format_RGB32 &&
        surface->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform toDevice = painter_.deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::trunc(toDevice.dx()) ||
        toDevice.dy() != std::trunc(toDevice.dy()))
        return false;
    const QPoint shift(int(toDevice.dx()), int(toDevice.dy()));
    // Where the painter may draw, in the surface's pixels.
    QRegion open = QRegion(area.translated(x, y));
    // The clip region is in the painter's coordinates, like area moved by (x, y), so it is applied
    // before the shift into surface pixels. The surface's bounds then keep every row and column in
    // range.
    if (painter_.hasClipping()) open &= painter_.clipRegion();
    open = open.translated(shift) & QRect(QPoint(0, 0), surface->size());
    // For example, x = 10 with a shift of (5, 0) puts the block's pixel (0, 0) at surface column
    // 15, so surface column 20 reads block column 5.
    const QPoint toPixels = QPoint(x, y) + shift;  // surface pixel of pixels' (0, 0)
    for (const QRect& r : open) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            const std::uint8_t* from = pixels.bits +
                                       std::size_t(row - toPixels.y()) * pixels.stride +
                                       std::size_t(r.left() - toPixels.x()) * 4;
            auto* to = reinterpret_cast<std::uint32_t*>(surface->scanLine(row)) + r.left();
            // Copied, then set in place while the row is in the cache: a
            // loop that did both at once could not assume the rows apart.
            std::memcpy(to, from, std::size_t(r.width()) * 4);
            setOpaque(to, r.width());
        }
    }
    return true;
}

void PainterContext::drawPixels(int x, int y, const PixelView& pixels) {
    // The recorder gets the whole block whatever the clip; only the painter's copy is cut down.
    if (recorder_) {
        QImage whole = imageOf(pixels);
        if (!whole.isNull())
            recorder_->image(QPoint(x, y), whole.convertToFormat(QImage::Format_RGB32));
    }
    if (!painter_.isActive()) return;
    // Only the part a paint may change is converted: a window's paint is
    // clipped to what needs it, which while drawing is a small box.
    QRect area(0, 0, pixels.width, pixels.height);
    if (painter_.hasClipping())
        area &= painter_.clipBoundingRect().toAlignedRect().translated(-x, -y);
    if (copyOpaque(x, y, pixels, area)) return;
    QImage image = imageOf(pixels, area);
    // Pixels are in the painter's units: logical ones (scaled up on a
    // high-density screen) unless the window works in device pixels, whose
    // painter is scaled so that they land one to one.
    if (!image.isNull()) painter_.drawImage(QPoint(x + area.x(), y + area.y()), image);
}

void PainterContext::drawText(std::string_view text, const Rect& rect, std::uint32_t flags) {
    const QFont face = host_.qtFont(font());
    QString s = layoutText(text, flags);
    QRect box = qtRect(rect);
    QFontMetrics metrics(face);
    // Eliding applies only without word wrap, and the width given is the box's.
    if ((flags & DT_END_ELLIPSIS) && !(flags & DT_WORDBREAK))
        s = metrics.elidedText(s, Qt::ElideRight, box.width(),
                               (flags & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic);
    const int qtFlags = qtTextFlags(flags);
    QRect used = metrics.boundingRect(box, qtFlags, s);
    if (painter_.isActive()) {
        // An opaque background is painted in white, and only where the text actually lies within
        // the box.
        if (!transparentText()) painter_.fillRect(used.intersected(box), Qt::white);
        painter_.setFont(face);
        painter_.setPen(qtColour(textColour()));
        painter_.drawText(box, qtFlags, s);
    }
    if (recorder_) {
        if (!transparentText()) recorder_->fillRect(used.intersected(box), Qt::white);
        QString plain = s;
        // A lone & is a mnemonic marker and is dropped, while && stands for a literal &; \x01
        // holds those while the others are removed. "A&&B &C" becomes "A&B C".
        if (!(flags & DT_NOPREFIX))
            plain.replace(QLatin1String("&&"), QLatin1String("\x01"))
                .remove(QLatin1Char('&'))
                .replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const QStringList lines = plain.split(QLatin1Char('\n'));
        // Each line split on newlines is recorded at its own baseline: the first one ascent below
        // the top, each next one a line spacing lower.
        double baseline = used.top() + metrics.ascent();
        for (const QString& line : lines) {
            recorder_->text(QPointF(used.left(), baseline), line, face.family(),
                            face.pixelSize() > 0 ? face.pixelSize() : metrics.height(), face.bold(),
                            face.italic(), qtColour(textColour()));
            baseline += metrics.lineSpacing();
        }
    }
}

Rect PainterContext::measureText(std::string_view text, const Rect& rect,
                                 std::uint32_t flags) const {
    QFontMetrics metrics(host_.qtFont(font()));
    QString s = layoutText(text, flags);
    const bool wrap = (flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE);
    const int limit = INT_MAX / 4;
    // Without wrapping, the box is so wide and tall that the text is never cut. With wrapping, the
    // width is at least 1.
    QRect box(rect.left, rect.top, wrap ? std::max(rect.width(), 1) : limit, limit);
    // Alignment is removed so that the bounding box grows from the rectangle's top-left corner.
    int qtFlags = qtTextFlags(flags) & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter);
    QRect used = metrics.boundingRect(box, qtFlags | Qt::AlignLeft | Qt::AlignTop, s);
    // Empty text still measures one line high.
    int height = s.isEmpty() ? metrics.height() : used.height();
    return {rect.left, rect.top, rect.left + used.width(), rect.top + height};
}

void PainterContext::drawEdge(const Rect& rect, Edge edge) {
    // The edge is two one-pixel rings, so a rectangle narrower or shorter than 4 pixels gets
    // nothing.
    if (!painter_.isActive() || rect.width() < 4 || rect.height() < 4) return;
    const QColor light(255, 255, 255), face(227, 227, 227), shadow(160, 160, 160),
        dark(105, 105, 105);
    const bool raised = edge == Edge::raised;
    QRect r = qtRect(rect);
    auto frame = [&](QRect band, const QColor& topLeft, const QColor& bottomRight) {
        painter_.fillRect(QRect(band.left(), band.top(), band.width(), 1), topLeft);
        painter_.fillRect(QRect(band.left(), band.top(), 1, band.height()), topLeft);
        painter_.fillRect(QRect(band.left(), band.bottom(), band.width(), 1), bottomRight);
        painter_.fillRect(QRect(band.right(), band.top(), 1, band.height()), bottomRight);
    };
    // A raised edge is light at the top-left and dark at the bottom-right, with face and shadow on
    // the inner ring; a sunken edge uses shadow and light outside, then dark and face inside.
    frame(r, raised ? light : shadow, raised ? dark : light);
    frame(r.adjusted(1, 1, -1, -1), raised ? face : dark, raised ? shadow : face);
}

void PainterContext::drawFocusRect(const Rect& rect) {
    if (!painter_.isActive() || rect.isEmpty()) return;
    // The pen and brush are saved and restored so that the dotted pen does not stay on for later
    // drawing.
    painter_.save();
    painter_.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(qtRect(rect).adjusted(0, 0, -1, -1));
    painter_.restore();
}

void PainterContext::drawIcon(int x, int y, Icon icon) {
    const QIcon* q = host_.qtIcon(icon);
    if (!q || !painter_.isActive()) return;
    // Icons are drawn as 32-pixel pixmaps and only on the painter; the recorder never sees them.
    painter_.drawPixmap(x, y, q->pixmap(32, 32));
}

}  // namespace host::qt
