#pragma once

#include <string>

#include "ZeltoApp/Export/ExportModel.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto::testing {

// A 10 × 20 × 30 mm box whose lowest corner stands at (5, 5, 5), as a window shows a part that
// was moved off the bed origin.
inline Mesh offsetBoxMesh() {
  return Solid::box(Millimeters(10), Millimeters(20), Millimeters(30))
      .translated(Millimeters(10), Millimeters(15), Millimeters(5))
      .toMesh();
}

// A source of that box with the given report and nothing else.
inline ExportSource boxSource(const std::string& title, PrintReport report = {}) {
  ExportSource source;
  source.title = title;
  source.mesh = offsetBoxMesh();
  source.report = std::move(report);
  source.material = "PLA";
  return source;
}

inline PrintReport suggesting(double rotationX, double rotationY, bool isCurrent = false) {
  PrintReport report;
  SuggestedOrientation suggestion;
  suggestion.isCurrent = isCurrent;
  suggestion.rotationX = Degrees(rotationX);
  suggestion.rotationY = Degrees(rotationY);
  report.orientation = suggestion;
  return report;
}

}  // namespace zelto::testing
