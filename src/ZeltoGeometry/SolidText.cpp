// Lettering: one line of text as a solid of raised letters, and that solid engraved into or
// embossed on the top face of a part.

#include <optional>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/TextProfiles.hpp"

namespace zelto {

Solid Solid::text(std::string_view string, std::string_view fontName, Millimeters size, Millimeters height,
                  const Tessellation& tessellation) {
  const std::vector<Profile2D> profiles = TextProfiles::glyphProfiles(string, fontName, size, tessellation);
  std::vector<Solid> glyphs;
  glyphs.reserve(profiles.size());
  for (const Profile2D& profile : profiles) {
    profile.validateContours();
    // The height is looked at only once there is a glyph to raise.
    requirePositive(height, "height");
    glyphs.push_back(extrude(profile, height));
  }
  // Kerned glyphs may overlap; one union resolves every glyph at once.
  const Solid letters = batchBoolean(glyphs, BooleanOperation::add);
  const std::optional<BoundingBox> box = letters.boundingBox();
  if (!box) {
    throw GeometryError::invalidParameter("string", "ne contient aucun caractère visible.");
  }
  // Centred on the ink, not on the layout line, so that a label sits where the eye expects it.
  return letters.translated(-(box->min.x + box->max.x) / 2.0, -(box->min.y + box->max.y) / 2.0, Millimeters(0.0));
}

Solid Solid::addingText(std::string_view text, TextStyle style, Point2D at, Millimeters size, Millimeters depth,
                        Degrees rotation, std::string_view fontName, const Tessellation& tessellation) const {
  requirePositive(depth, "depth");
  const std::optional<BoundingBox> box = boundingBox();
  if (!box) {
    throw GeometryError::invalidParameter("solid", "le solide est vide.");
  }
  const Millimeters top = box->max.z;
  Millimeters height = depth;
  Millimeters base = top;
  if (style == TextStyle::engraved) {
    if (!(depth < top - box->min.z)) {
      throw GeometryError::invalidParameter("depth", "la gravure traverse la pièce.");
    }
    // The cutter rises 1 mm above the top face so that none of its faces lies in the part's.
    height = depth + Millimeters(1.0);
    base = top - depth;
  }
  // The letters are centred on the origin, so turning them about z turns them about their centre.
  const Solid letters = Solid::text(text, fontName, size, height, tessellation)
                            .rotated(Degrees(0.0), Degrees(0.0), rotation)
                            .translated(at.x, at.y, base);
  return style == TextStyle::engraved ? subtracting(letters) : union_(letters);
}

}  // namespace zelto
