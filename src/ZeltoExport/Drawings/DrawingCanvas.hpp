#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "ZeltoExport/Drawings/PlanePoint.hpp"

namespace zelto {

// The width of `text` on the sheet at capital height `height`, in millimetres.
using TextMeasurer = std::function<double(std::string_view text, bool bold, double height)>;

// What the drawing primitives draw into: a path-and-stroke graphics context whose user space is
// sheet millimetres, y up. Colours are left to the surface (the sheet is black on white).
class DrawingCanvas {
 public:
  enum class FillRule { nonZero, evenOdd };
  enum class LineJoin { miter, round };

  virtual ~DrawingCanvas() = default;

  virtual void save() = 0;
  virtual void restore() = 0;
  // Multiplies the current transformation by (xx, yx, xy, yy, x0, y0), as cairo orders an affine map.
  virtual void transform(const std::array<double, 6>& matrix) = 0;

  virtual void setLineWidth(double width) = 0;
  // An empty list draws continuous lines.
  virtual void setDash(const std::vector<double>& lengths, double phase) = 0;
  virtual void setLineJoin(LineJoin join) = 0;

  virtual void moveTo(PlanePoint point) = 0;
  virtual void lineTo(PlanePoint point) = 0;
  virtual void closePath() = 0;
  // Each of these consumes the current path.
  virtual void stroke() = 0;
  virtual void fill(FillRule rule) = 0;
  virtual void clipEvenOdd() = 0;

  // One line of text with its baseline origin at `origin`, turned by `quarterTurns` quarter turns
  // anticlockwise (1 reads upwards).
  virtual void showText(std::string_view text, bool bold, double height, PlanePoint origin, int quarterTurns) = 0;
  // The typographic width `showText` gives the same text.
  virtual double textWidth(std::string_view text, bool bold, double height) = 0;
};

}  // namespace zelto
