#include "ZeltoTemplates/Building/SectionOutline.hpp"

#include <cmath>

#include <vector>

#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {

Profile2D sectionOutline(SectionKind kind, Millimeters size, Millimeters cornerRadius) {
  switch (kind) {
    case SectionKind::square:
      return Profile2D::roundedRectangle(size, size, cornerRadius, Tessellation::standard);
    case SectionKind::hexagon:
      return Profile2D::regularPolygon(6, size / std::sqrt(3.0), Degrees(0.0));
    case SectionKind::round:
      break;
  }
  return Profile2D::circle(size / 2, Tessellation::standard);
}

Solid leaningBody(const Profile2D& outline, double lean, Millimeters height, Millimeters bevel) {
  std::vector<LoftSection> sections;
  if (bevel > Millimeters(0.0)) {
    sections.push_back({outline.offset(-bevel), Millimeters(0.0)});
    sections.push_back({outline.offset(bevel * lean), bevel});
  } else {
    sections.push_back({outline, Millimeters(0.0)});
  }
  sections.push_back({outline.offset(height * lean), height});
  return Solid::loft(sections);
}

}  // namespace zelto
