// A Canvas for tests: keeps the drawing state like a real one and records every primitive
// with the state it was drawn in. Text metrics are fixed: charWidth per character, lineHeight.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "views/Canvas.h"

namespace veskgen::testing {

struct DrawOp {
  enum Kind { Rectangle, Ellipse, MoveTo, LineTo, Text } kind;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  Rgb pen, brush, font;
  int32_t penWidth = 1;
  BrushStyle brushStyle = BrushStyle::Solid;
  int32_t fontSize = 8;
};

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int32_t width = 800, int32_t height = 600) : width_(width), height_(height) {}

  int32_t charWidth = 8;   // per character at font size 8; scales with the font size
  int32_t lineHeight = 12; // at font size 8; scales with the font size
  std::vector<DrawOp> ops;

  void SetPenColour(Rgb c) override { pen_ = c; }
  void SetPenWidth(int32_t w) override { penWidth_ = w; }
  void SetPenStyle(PenStyle s) override { penStyle_ = s; }
  void SetPenMode(PenMode m) override { penMode_ = m; }
  void SetBrushColour(Rgb c) override { brush_ = c; }
  void SetBrushStyle(BrushStyle s) override { brushStyle_ = s; }
  void SetFontColour(Rgb c) override { font_ = c; }
  void SetFontSize(int32_t p) override { fontSize_ = p; }
  Rgb PenColour() const override { return pen_; }
  Rgb BrushColour() const override { return brush_; }
  Rgb FontColour() const override { return font_; }
  BrushStyle CurrentBrushStyle() const override { return brushStyle_; }
  int32_t FontSize() const { return fontSize_; }
  int32_t PenWidth() const { return penWidth_; }

  int32_t TextWidth(std::string_view t) override {
    return static_cast<int32_t>(t.size()) * charWidth * fontSize_ / 8;
  }
  int32_t TextHeight(std::string_view) override { return lineHeight * fontSize_ / 8; }

  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    Record(DrawOp::Rectangle, x1, y1, x2, y2);
  }
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    Record(DrawOp::Ellipse, x1, y1, x2, y2);
  }
  void MoveTo(int32_t x, int32_t y) override { Record(DrawOp::MoveTo, x, y, x, y); }
  void LineTo(int32_t x, int32_t y) override { Record(DrawOp::LineTo, x, y, x, y); }
  void TextOut(int32_t x, int32_t y, std::string_view t) override {
    Record(DrawOp::Text, x, y, x, y, std::string(t));
  }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }

  // Every text drawn, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& op : ops)
      if (op.kind == DrawOp::Text) texts.push_back(op.text);
    return texts;
  }
  // The first text op with exactly this text, or nullptr.
  const DrawOp* FindText(std::string_view t) const {
    for (const auto& op : ops)
      if (op.kind == DrawOp::Text && op.text == t) return &op;
    return nullptr;
  }

 private:
  void Record(DrawOp::Kind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              std::string text = {}) {
    ops.push_back({kind, x1, y1, x2, y2, std::move(text), pen_, brush_, font_, penWidth_,
                   brushStyle_, fontSize_});
  }

  int32_t width_, height_;
  Rgb pen_ = kBlack, brush_ = kWhite, font_ = kBlack;
  int32_t penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  PenMode penMode_ = PenMode::Copy;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  int32_t fontSize_ = 8;
};

}  // namespace veskgen::testing
