// The core Canvas on a QPainter over a QImage: the one place where the drawing conventions
// (rectangles and ellipses without their right and bottom edges, lines without their end
// point, text by its top-left corner, opaque text boxes under a solid brush) meet Qt.
// The image must outlive the canvas; the painter stays open for the canvas's life.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include "views/Canvas.h"

namespace veskgen {

class QtCanvas : public Canvas {
 public:
  QtCanvas(QImage& image, const QFont& font);

  void SetPenColour(Rgb colour) override;
  void SetPenWidth(int32_t width) override;
  void SetPenStyle(PenStyle style) override;
  void SetPenMode(PenMode mode) override;
  void SetBrushColour(Rgb colour) override { brush_ = colour; }
  void SetBrushStyle(BrushStyle style) override { brushStyle_ = style; }
  void SetFontColour(Rgb colour) override { font_ = colour; }
  void SetFontSize(int32_t points) override;

  Rgb PenColour() const override { return pen_; }
  Rgb BrushColour() const override { return brush_; }
  Rgb FontColour() const override { return font_; }
  BrushStyle CurrentBrushStyle() const override { return brushStyle_; }

  int32_t TextWidth(std::string_view text) override;
  int32_t TextHeight(std::string_view text) override;

  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void MoveTo(int32_t x, int32_t y) override { position_ = {x, y}; }
  void LineTo(int32_t x, int32_t y) override;
  void TextOut(int32_t x, int32_t y, std::string_view text) override;

  int32_t Width() const override { return image_.width(); }
  int32_t Height() const override { return image_.height(); }

 private:
  void ApplyPen();
  QPen OutlinePen() const;

  QImage& image_;
  QPainter painter_;
  QFont textFont_;
  Rgb pen_ = kBlack, brush_ = kWhite, font_ = kBlack;
  int32_t penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  PenMode penMode_ = PenMode::Copy;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  QPoint position_;
};

}  // namespace veskgen
