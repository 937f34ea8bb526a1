#pragma once

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

namespace zelto {

// The grid of dividers that splits the cavity of a box, centred on the origin with walls of one
// thickness, into `columns` × `rows` equal compartments, and the measures its drawing shows.
struct CompartmentGrid {
  Millimeters width;  // outer, along x
  Millimeters depth;  // outer, along y
  Millimeters wallThickness;
  Millimeters dividerThickness;
  std::int64_t columns;  // compartments along x
  std::int64_t rows;     // compartments along y

  double innerWidth() const;
  double innerDepth() const;
  // Between the walls and the dividers.
  double compartmentWidth() const;
  double compartmentDepth() const;
  // The middle of the first column along x: 0 for a single column.
  double firstColumnCentre() const;
  bool hasDividers() const { return columns > 1 || rows > 1; }

  // `shell` united with the dividers, which stand from `floor` to `top` and run half a wall into
  // the walls; they are cut to `outerBody` so that none pokes out through a large rounded corner.
  // The shell alone when there is no divider or no height for them. Callers bound the counts.
  Solid addedTo(const Solid& shell, const Solid& outerBody, Millimeters floor, Millimeters top) const;

  // Floor and wall; then, with columns, one compartment (carrying the column count) and a column
  // divider; with rows, one compartment (carrying the row count) and, without columns, a row
  // divider. Measured at mid-height of the cavity, a quarter of the inner depth in front of the
  // centre, the floor in the section plane.
  std::vector<FunctionalDimension> dimensions(Millimeters height, Millimeters floorThickness) const;
  // Through the first column of compartments, never on a divider: 0 for a single column.
  Millimeters sectionPlane() const;
};

}  // namespace zelto
