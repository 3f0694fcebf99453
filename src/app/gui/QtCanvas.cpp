/*
 * Implements the core Canvas drawing calls on a QPainter that is opened on the caller's image at
 * construction. Pen colour, width, style and mode are kept in fields and pushed to the painter
 * together through ApplyPen after each change. Brush and font colour are only stored, and are read
 * at each draw call. Rectangles and ellipses take exclusive right and bottom coordinates. TextOut
 * briefly switches to plain painting in the font colour, then puts the pen state back.
 */
#include "app/gui/QtCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QString>

namespace veskgen {

namespace {

QColor ToQColor(Rgb c) {
  return QColor(c.r, c.g, c.b);
}

// Texts are 8-bit, one byte a character.
QString ToQString(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtCanvas::QtCanvas(QImage& image, const QFont& font) : image_(image), textFont_(font) {
  painter_.begin(&image_);
  // Shapes are drawn aliased so their pixel edges follow the integer coordinates; only text is
  // smoothed.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setFont(textFont_);
  ApplyPen();
}

QPen QtCanvas::OutlinePen() const {
  if (penStyle_ == PenStyle::Clear) return QPen(Qt::NoPen);
  QPen pen(ToQColor(pen_));
  // Widths of 0 or 1 both give Qt's cosmetic one-pixel pen (width 0); a width of 3 stays 3.
  pen.setWidth(penWidth_ <= 1 ? 0 : penWidth_);
  pen.setStyle(penStyle_ == PenStyle::Dash  ? Qt::DashLine
               : penStyle_ == PenStyle::Dot ? Qt::DotLine
                                            : Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void QtCanvas::ApplyPen() {
  painter_.setPen(OutlinePen());
  switch (penMode_) {
    case PenMode::Copy:
      painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
      break;
    case PenMode::Xor:
      painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case PenMode::NotXor:
      painter_.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      break;
  }
}

void QtCanvas::SetPenColour(Rgb colour) {
  pen_ = colour;
  ApplyPen();
}
void QtCanvas::SetPenWidth(int32_t width) {
  penWidth_ = width;
  ApplyPen();
}
void QtCanvas::SetPenStyle(PenStyle style) {
  penStyle_ = style;
  ApplyPen();
}
void QtCanvas::SetPenMode(PenMode mode) {
  penMode_ = mode;
  ApplyPen();
}

void QtCanvas::SetFontSize(int32_t points) {
  // An unchanged size returns early, so the painter's font is not reset on every call.
  if (textFont_.pointSize() == points) return;
  textFont_.setPointSize(points);
  painter_.setFont(textFont_);
}

int32_t QtCanvas::TextWidth(std::string_view text) {
  return QFontMetrics(textFont_, &image_).horizontalAdvance(ToQString(text));
}

int32_t QtCanvas::TextHeight(std::string_view) {
  return QFontMetrics(textFont_, &image_).height();
}

void QtCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Empty or inverted boxes draw nothing at all; for example x1 = x2 = 5 paints neither a fill nor
  // an outline.
  if (x2 <= x1 || y2 <= y1) return;
  if (brushStyle_ == BrushStyle::Solid)
    painter_.fillRect(x1, y1, x2 - x1, y2 - y1, ToQColor(brush_));
  if (penStyle_ == PenStyle::Clear) return;
  // The fill was already done by fillRect, so the outline must be drawn without a brush.
  painter_.setBrush(Qt::NoBrush);
  // An aliased cosmetic outline of QRect(x, y, w, h) covers x..x + w: one less than the area.
  painter_.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

void QtCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x2 <= x1 || y2 <= y1) return;
  painter_.setBrush(brushStyle_ == BrushStyle::Solid ? QBrush(ToQColor(brush_)) : QBrush());
  // The size is one less, as in Rectangle: (0,0)-(10,10) gives a 9-by-9 bounding rectangle. The
  // brush is cleared afterwards so that later outlines stay unfilled.
  painter_.drawEllipse(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
  painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::LineTo(int32_t x, int32_t y) {
  const QPoint from = position_;
  position_ = {x, y};
  // The position moves even with a clear pen or a zero-length line, so the next LineTo starts from
  // here.
  if (penStyle_ == PenStyle::Clear || from == position_) return;
  // A cosmetic flat-capped line leaves out its end point, as the core expects.
  painter_.drawLine(from, position_);
}

void QtCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
  const QString s = ToQString(text);
  const QFontMetrics metrics(textFont_, &image_);
  const QRect box(x, y, metrics.horizontalAdvance(s), metrics.height());
  // Text is painted plainly whatever the pen mode; an XOR mode is saved here and put back
  // afterwards.
  const QPainter::CompositionMode mode = painter_.compositionMode();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (brushStyle_ == BrushStyle::Solid) painter_.fillRect(box, ToQColor(brush_));
  painter_.setPen(ToQColor(font_));
  painter_.drawText(QPoint(x, y + metrics.ascent()), s);
  painter_.setCompositionMode(mode);
  // drawText needed the font colour as its pen, so the outline pen is set again for later shapes.
  painter_.setPen(OutlinePen());
}

}  // namespace veskgen
