#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoExport/Drawings/DrawingParameter.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

namespace zelto {

// What the caller wants on the sheet: the title-block data, the template's parameters as display
// rows and its functional dimensions in the part's coordinates (millimetres).
struct DrawingInfo {
  std::string title;      // also the PDF document's title
  std::string material;   // as the title block shows it
  std::string generator;  // name and version of the generating program; also the PDF creator
  std::chrono::system_clock::time_point date;
  std::vector<DrawingParameter> parameters;
  std::vector<FunctionalDimension> dimensions;
  // The x of the vertical cutting plane B-B; absent lets the sheet choose it.
  std::optional<double> sectionPlane = std::nullopt;
};

}  // namespace zelto
