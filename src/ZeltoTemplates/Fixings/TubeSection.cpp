#include "ZeltoTemplates/Fixings/TubeSection.hpp"

#include <algorithm>

#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {

std::string_view rawValue(TubeSection section) {
  switch (section) {
    case TubeSection::round:
      return "round";
    case TubeSection::square:
      return "square";
  }
  return "round";
}

Profile2D tubeSectionOutline(TubeSection section, Millimeters size) {
  // Both sections refuse the same way: a clearance that eats the whole size leaves no outline.
  requirePositive(size, "width");
  if (section == TubeSection::square) {
    return Profile2D::roundedRectangle(size, size, std::min(size / 10, Millimeters(2)), Tessellation::standard);
  }
  const Millimeters radius = size / 2;
  return Profile2D::regularPolygon(Tessellation::standard.segmentsForRadius(radius), radius, Degrees(0));
}

}  // namespace zelto
