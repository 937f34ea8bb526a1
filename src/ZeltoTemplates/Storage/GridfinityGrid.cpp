#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"

#include <string>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"

namespace zelto {

std::vector<Point2D> GridfinityGrid::cellCentres(std::int64_t columns, std::int64_t rows) {
  std::vector<Point2D> centres;
  if (columns <= 0 || rows <= 0) {
    return centres;
  }
  centres.reserve(static_cast<std::size_t>(columns * rows));
  for (std::int64_t j = 0; j < rows; ++j) {
    for (std::int64_t i = 0; i < columns; ++i) {
      centres.push_back({Millimeters((static_cast<double>(i) - static_cast<double>(columns - 1) / 2) * pitch),
                         Millimeters((static_cast<double>(j) - static_cast<double>(rows - 1) / 2) * pitch)});
    }
  }
  return centres;
}

Profile2D GridfinityGrid::outline(std::int64_t columns, std::int64_t rows) {
  return Profile2D::roundedRectangle(static_cast<double>(columns) * pitch - outlineClearance,
                                     static_cast<double>(rows) * pitch - outlineClearance, cornerRadius,
                                     Tessellation::standard);
}

std::vector<Solid> GridfinityGrid::magnetHoles(const std::vector<Point2D>& cells, const PrintProfile& profile) {
  std::vector<Solid> holes;
  if (cells.empty()) {
    return holes;
  }
  // Opening in the underside: the cutter starts 1 mm below it and ends at the hole's depth.
  const Solid hole = compensatedHole(magnetDiameter, Millimeters(magnetDepth + 1), profile);
  constexpr double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  holes.reserve(cells.size() * 4);
  for (const Point2D& cell : cells) {
    for (const auto& corner : corners) {
      holes.push_back(
          hole.translated(cell.x + corner[0] * magnetOffset, cell.y + corner[1] * magnetOffset, Millimeters::zero));
    }
  }
  return holes;
}

bool GridfinityGrid::magnetHolesLeaveNoWall(const PrintProfile& profile, double room) {
  return holeReachesSide(Millimeters(room), Millimeters(magnetDiameter), profile);
}

Solid gridfinityFoot() {
  const Profile2D top = Profile2D::roundedRectangle(GridfinityGrid::footSide, GridfinityGrid::footSide,
                                                    GridfinityGrid::cornerRadius, Tessellation::standard);
  std::vector<LoftSection> sections;
  for (const GridfinityGrid::Inset& level : GridfinityGrid::footProfile) {
    sections.push_back({level.inset == 0 ? top : top.offset(Millimeters(-level.inset)), Millimeters(level.z)});
  }
  return Solid::loft(sections);
}

void GridfinityGrid::requireUnits(std::int64_t count, const char* name) {
  requireCount(count, {1, largestUnits}, name);
}

}  // namespace zelto
