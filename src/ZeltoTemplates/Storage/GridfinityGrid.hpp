#pragma once

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// The measures of the Gridfinity system that bins, baseplates, labels and the brick adapter share,
// in millimetres, and the pieces made from them that more than one part needs.
struct GridfinityGrid {
  // Centre to centre of two neighbouring cells; sizes count whole cells.
  static constexpr double pitch = 42;
  // A part on the grid is this much smaller than its cells, so neighbours keep a gap.
  static constexpr double outlineClearance = 0.5;
  // Of a part's outline and of the foot.
  static constexpr double cornerRadius = 3.75;
  // The foot's top face is a square of this side with the outline's corners.
  static constexpr double footSide = 41.5;
  static constexpr double footHeight = 4.75;
  // A bin of n height units has its stacking lip's base at n times this.
  static constexpr double heightUnit = 7;
  // The lip rises this far above its base, to a sharp edge on the outline.
  static constexpr double lipHeight = 4.4;

  // How far a cross-section lies inside its outer square at a height.
  struct Inset {
    double z;
    double inset;
  };
  // The foot, bottom to top, inside its 41.5 mm top square.
  static constexpr Inset footProfile[] = {{0, 2.95}, {0.8, 2.15}, {2.6, 2.15}, {4.75, 0}};
  // The lip's inner face, heights above the lip's base, insets from the part's outline.
  static constexpr Inset lipProfile[] = {{0, 2.6}, {0.7, 1.9}, {2.5, 1.9}, {4.4, 0}};

  // Four holes per cell for 6 × 2 mm magnets, opening in the foot's underside.
  static constexpr double magnetDiameter = 6.5;
  static constexpr double magnetDepth = 2.4;
  static constexpr double magnetOffset = 13;  // from the cell centre along x and y
  // From a magnet hole's axis to the nearest side of the foot's bottom face, where the foot is
  // narrowest around it.
  static constexpr double magnetSideRoom = footSide / 2 - footProfile[0].inset - magnetOffset;

  // The centres of `columns` × `rows` cells centred on the origin, row by row from the front
  // (smallest y), each row from the left; none unless both counts are positive. Callers bound the
  // counts.
  static std::vector<Point2D> cellCentres(std::int64_t columns, std::int64_t rows);

  // The outline of a part covering `columns` × `rows` cells: the cells less the clearance, with
  // the grid's corner radius. Throws GeometryError for counts that give no outline.
  static Profile2D outline(std::int64_t columns, std::int64_t rows);

  // The magnet hole cutters of every cell, one compensated hole moved to the four positions of
  // each cell in the cells' order, to subtract all at once. Throws GeometryError named "diameter"
  // when the profile's hole compensation leaves no hole.
  static std::vector<Solid> magnetHoles(const std::vector<Point2D>& cells, const PrintProfile& profile);

  // Whether the magnet holes, cut with `profile`, leave no wall `room` from their axis: the
  // foot's side, or a nearer opening of the part's own. Polyhole corners included.
  static bool magnetHolesLeaveNoWall(const PrintProfile& profile, double room = magnetSideRoom);

  // Every template on the grid spans 1 to 8 cells along a side. Counts drive allocations, so
  // builders refuse any other count before making anything: throws GeometryError named `name`.
  static constexpr std::int64_t largestUnits = 8;
  static void requireUnits(std::int64_t count, const char* name);
};

// One Gridfinity foot standing on z = 0 and centred on the Z axis: a 35.6 mm rounded square at the
// bottom widening at 45° to 37.2 mm at z = 0.8, straight up to z = 2.6, then at 45° to the 41.5 mm
// top square at z = 4.75. It never depends on the printer: the baseplate's pockets take it as it
// is. Throws only GeometryError.
Solid gridfinityFoot();

}  // namespace zelto
