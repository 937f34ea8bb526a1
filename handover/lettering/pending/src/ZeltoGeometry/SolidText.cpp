#include "ZeltoGeometry/Solid.hpp"

#include <optional>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/TextProfiles.hpp"

namespace zelto {

Solid Solid::text(std::string_view string, std::string_view fontName, Millimeters size, Millimeters height,
                  const Tessellation& tessellation) {
  const std::vector<Profile2D> profiles = TextProfiles::glyphProfiles(string, fontName, size, tessellation);
  std::vector<Solid> glyphs;
  glyphs.reserve(profiles.size());
  for (const Profile2D& profile : profiles) {
    profile.validateContours();
    requirePositive(height, "height");
    glyphs.push_back(Solid::extrude(profile, height, Degrees(0.0), {1.0, 1.0}, 0));
  }
  const Solid united = Solid::batchBoolean(glyphs, zbAdd);
  const std::optional<BoundingBox> box = united.boundingBox();
  if (!box) {
    throw GeometryError::invalidParameter("string", "ne contient aucun caractère visible.");
  }
  // Centred on the inked letters, not on the layout line.
  return united.translated(-(box->min.x + box->max.x) / 2.0, -(box->min.y + box->max.y) / 2.0, Millimeters(0.0));
}

}  // namespace zelto
