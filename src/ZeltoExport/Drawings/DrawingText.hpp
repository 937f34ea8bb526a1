#pragma once

#include <optional>
#include <string_view>

#include "ZeltoGeometry/Fonts/TextLine.hpp"

// The one line of text every label of a drawing is: the desktop's user-interface face (its bold
// variant when asked), "Helvetica" when that face is missing, sized so that capitals come out
// about `height` millimetres high.
namespace zelto {

struct DrawingTextLine {
  std::optional<TextLine> line;  // nothing when no face could be opened
  double width = 0;              // typographic width, millimetres
};

DrawingTextLine makeTextLine(std::string_view text, bool bold, double height);

// makeTextLine's width; the text measurer of real drawings.
double fontTextWidth(std::string_view text, bool bold, double height);

}  // namespace zelto
