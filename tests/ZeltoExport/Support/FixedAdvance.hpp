#pragma once

// A text measurer whose widths are exact: every code point is half the text height wide.

#include <string_view>

#include "ZeltoExport/Drawings/DrawingCanvas.hpp"

namespace zelto::testing {

inline double fixedAdvanceWidth(std::string_view text, bool /*bold*/, double height) {
  double codePoints = 0;
  for (const char c : text) {
    codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return codePoints * height / 2;
}

inline const TextMeasurer fixedAdvance = fixedAdvanceWidth;

}  // namespace zelto::testing
