#pragma once

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// An open-topped box with vertical walls over a rounded rectangle centred on the origin, standing
// on z = 0: the body of trays and compartment boxes.
struct RoundedShell {
  Solid outerBody;  // the full block inside the outline, for what must stay within it
  Solid shell;      // walls and floor, bottom edges bevelled

  // The bevel is the profile's edge radius, within half the floor and, with rounded corners,
  // within half their radius, so that each corner keeps its shape down to the bed.
  static RoundedShell make(Millimeters width, Millimeters depth, Millimeters height, Millimeters wall,
                           Millimeters floor, Millimeters cornerRadius, const PrintProfile& profile);
  // That bevel of the bottom edges.
  static Millimeters bottomBevel(Millimeters floor, Millimeters cornerRadius, const PrintProfile& profile);
};

}  // namespace zelto
