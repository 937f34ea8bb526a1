#include "ZeltoTemplates/Storage/GridfinityBaseplate.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Grid = GridfinityGrid;

constexpr ClosedRange<std::int64_t> plateUnits{1, 8};
constexpr double plateCornerRadius = 4;
// Thin enough to leave the hull of two of them the straight join of their squares.
constexpr double slabHeight = 0.001;

// A rounded square of the pocket at its height.
struct PocketSection {
  double side;
  double cornerRadius;
  double z;
};

// Straight from the underside, widening at 45° twice like a foot, then flaring above the plate so
// that the cut leaves its top face clean.
constexpr std::array<PocketSection, 6> pocketSections{
    {{36.3, 1.15, -1}, {36.3, 1.15, 0.5}, {37.7, 1.85, 1.2}, {37.7, 1.85, 3.0}, {42, 4, 5.15}, {44, 5, 6.15}}};

// Above the plate's top face and below the height where neighbouring pockets meet (42 mm wide at
// z = 5.15): the cutter leaves the plate cleanly, and the cutters stay apart.
constexpr double cutterTop = 4.9;
static_assert(GridfinityBaseplate::thickness < cutterTop && cutterTop < pocketSections[4].z);

Solid slab(const PocketSection& section, double z) {
  const Profile2D square =
      Profile2D::roundedRectangle(section.side, section.side, section.cornerRadius, Tessellation::standard);
  return Solid::extrude(square, slabHeight).translated(0, 0, z);
}

// The pocket between its k-th and (k + 1)-th sections.
Solid pocketSegment(std::size_t k) {
  const PocketSection& lower = pocketSections[k];
  const PocketSection& upper = pocketSections[k + 1];
  return Solid::hull(std::vector<Solid>{slab(lower, lower.z), slab(upper, upper.z - slabHeight)});
}

// What the plate loses to one pocket: the pocket up to `cutterTop`. The segment across that height
// keeps its own section there as its top, so within the plate its walls are the pocket's. Whole
// pockets overlap their neighbours above the plate, and the subtraction paid for those overlaps.
// It never changes, so it is made once.
const Solid& pocketCutter() {
  static const Solid cutter = [] {
    std::vector<Solid> segments;
    for (std::size_t k = 0; pocketSections[k].z < cutterTop; ++k) {
      const Solid segment = pocketSegment(k);
      if (pocketSections[k + 1].z <= cutterTop) {
        segments.push_back(segment);
        continue;
      }
      const Profile2D top = segment.section(Millimeters(cutterTop));
      segments.push_back(Solid::hull(std::vector<Solid>{slab(pocketSections[k], pocketSections[k].z),
                                                        Solid::extrude(top, slabHeight).translated(0, 0, cutterTop)}));
    }
    return Solid::union_(segments);
  }();
  return cutter;
}

}  // namespace

ParameterSchema GridfinityBaseplate::schema() {
  const char* gridSection = "Dimensions Gridfinity";
  return ParameterSchema({
      ParameterField("unitsX", "Cases en largeur", "Nombre de cases de 42 mm selon la largeur.",
                     Kind::integer(plateUnits, 3), gridSection),
      ParameterField("unitsY", "Cases en profondeur", "Nombre de cases de 42 mm selon la profondeur.",
                     Kind::integer(plateUnits, 3), gridSection),
  });
}

std::vector<GridfinityBaseplate::Parameters> GridfinityBaseplate::examples() { return {{3, 3}, {2, 2}, {4, 4}}; }

std::vector<ValidationIssue> GridfinityBaseplate::Parameters::validationIssues(const PrintProfile&) const { return {}; }

LocalizedText GridfinityBaseplate::shortDescription(const Parameters& parameters) {
  return LocalizedText("Plaque de base Gridfinity %lld×%lld",
                       {std::to_string(parameters.unitsX), std::to_string(parameters.unitsY)});
}

Solid GridfinityBaseplate::pocket() {
  std::vector<Solid> segments;
  for (std::size_t k = 0; k + 1 < pocketSections.size(); ++k) {
    segments.push_back(pocketSegment(k));
  }
  return Solid::union_(segments);
}

Solid GridfinityBaseplate::makeSolid(const Parameters& parameters, const PrintProfile&) {
  Grid::requireUnits(parameters.unitsX, "unitsX");
  Grid::requireUnits(parameters.unitsY, "unitsY");
  const double width = static_cast<double>(parameters.unitsX) * Grid::pitch;
  const double depth = static_cast<double>(parameters.unitsY) * Grid::pitch;
  const Solid plate =
      Solid::extrude(Profile2D::roundedRectangle(width, depth, plateCornerRadius, Tessellation::standard), thickness);

  const Solid& cutter = pocketCutter();
  std::vector<Solid> pockets;
  pockets.reserve(static_cast<std::size_t>(parameters.unitsX * parameters.unitsY));
  for (std::int64_t i = 0; i < parameters.unitsX; ++i) {
    for (std::int64_t j = 0; j < parameters.unitsY; ++j) {
      pockets.push_back(cutter.translated((static_cast<double>(i) + 0.5) * Grid::pitch - width / 2,
                                          (static_cast<double>(j) + 0.5) * Grid::pitch - depth / 2, 0));
    }
  }
  return plate.subtracting(pockets);
}

}  // namespace zelto
