// The drawing surface the core paints on; the front end maps it onto its own painter.
// Conventions: pixel coordinates with y downwards; Rectangle and Ellipse exclude their right
// and bottom edges; TextOut places text by its top-left corner (with a solid brush the text's
// box is filled with the brush colour, with a clear brush the text is transparent).
#pragma once

#include <cstdint>
#include <string_view>

namespace veskgen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kRed{255, 0, 0};

enum class PenStyle { Solid, Dash, Dot, Clear };
enum class PenMode { Copy, Xor, NotXor };
enum class BrushStyle { Solid, Clear };

struct Point {
  int32_t x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetPenColour(Rgb colour) = 0;
  virtual void SetPenWidth(int32_t width) = 0;
  virtual void SetPenStyle(PenStyle style) = 0;
  virtual void SetPenMode(PenMode mode) = 0;
  virtual void SetBrushColour(Rgb colour) = 0;
  virtual void SetBrushStyle(BrushStyle style) = 0;
  virtual void SetFontColour(Rgb colour) = 0;
  virtual void SetFontSize(int32_t points) = 0;

  virtual Rgb PenColour() const = 0;
  virtual Rgb BrushColour() const = 0;
  virtual Rgb FontColour() const = 0;
  virtual BrushStyle CurrentBrushStyle() const = 0;

  virtual int32_t TextWidth(std::string_view text) = 0;
  virtual int32_t TextHeight(std::string_view text) = 0;

  virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  virtual void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual void TextOut(int32_t x, int32_t y, std::string_view text) = 0;

  // Client-area size of the surface.
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

}  // namespace veskgen
