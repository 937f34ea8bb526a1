#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoExport/Drawings/DrawingCanvas.hpp"
#include "ZeltoExport/Drawings/DrawingInfo.hpp"
#include "ZeltoExport/Drawings/DrawingSheet.hpp"
#include "ZeltoExport/Drawings/PartMeasures.hpp"

namespace zelto::TechnicalDrawing {

// What the title block states beside the drawing info.
struct TitleBlockFacts {
  std::vector<Hole> holes;
  std::vector<PartSize> otherParts;
  PartMeasures measures;
  double scale = 1;
  double width = 0;  // extents of the main part's box
  double depth = 0;
  double height = 0;
  double volume = 0;  // cubic millimetres
};

// The right-hand column of the sheet, from x 202 to the frame's right edge: size, volume,
// thicknesses and radii, the other parts, the holes and the parameters from the top down, and the
// fixed block of title, material, scale, units, tolerance, projection, format, date and generator at
// the bottom. Never fails; `locale` writes the numbers and the date (empty: the current one).
void drawTitleBlock(DrawingCanvas& canvas, const DrawingInfo& info, const TitleBlockFacts& facts,
                    double minimumLineWidth, std::string_view locale = {});

// "1,2 / 1,6 mm".
std::string thicknessText(const std::vector<double>& lengths, std::string_view locale = {});

// The locale's short numeric date, without a time, in the current time zone ("13/12/2026" in
// French); empty when the date cannot be written.
std::string shortDateText(std::chrono::system_clock::time_point date, std::string_view locale = {});

}  // namespace zelto::TechnicalDrawing
