// A canvas that draws nothing, so that a benchmark measures the core's own passes. It keeps the
// colours it is given (drawing code may read them back) and counts the primitives asked of it.
#pragma once

#include <cstdint>
#include <string_view>

#include "views/Canvas.h"

namespace veskgen::bench {

class NullCanvas final : public Canvas {
 public:
  // The surface's size and the text metrics it reports.
  NullCanvas(int32_t width, int32_t height, int32_t charWidth, int32_t textHeight)
      : width_(width), height_(height), charWidth_(charWidth), textHeight_(textHeight) {}

  void SetPenColour(Rgb c) override { pen_ = c; }
  void SetPenWidth(int32_t) override {}
  void SetPenStyle(PenStyle) override {}
  void SetPenMode(PenMode) override {}
  void SetBrushColour(Rgb c) override { brush_ = c; }
  void SetBrushStyle(BrushStyle) override {}
  void SetFontColour(Rgb c) override { font_ = c; }
  void SetFontSize(int32_t) override {}
  Rgb PenColour() const override { return pen_; }
  Rgb BrushColour() const override { return brush_; }
  Rgb FontColour() const override { return font_; }
  BrushStyle CurrentBrushStyle() const override { return BrushStyle::Solid; }
  int32_t TextWidth(std::string_view t) override {
    return charWidth_ * static_cast<int32_t>(t.size());
  }
  int32_t TextHeight(std::string_view) override { return textHeight_; }
  void Rectangle(int32_t, int32_t, int32_t, int32_t) override { ++primitives; }
  void Ellipse(int32_t, int32_t, int32_t, int32_t) override { ++primitives; }
  void MoveTo(int32_t, int32_t) override { ++primitives; }
  void LineTo(int32_t, int32_t) override { ++primitives; }
  void TextOut(int32_t, int32_t, std::string_view) override { ++primitives; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }

  int64_t primitives = 0;

 private:
  int32_t width_, height_, charWidth_, textHeight_;
  Rgb pen_ = kBlack, brush_ = kWhite, font_ = kBlack;
};

}  // namespace veskgen::bench
