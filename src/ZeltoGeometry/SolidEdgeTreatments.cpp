// Chamfers and fillets of every edge of the top or bottom face. The band next to the face is
// rebuilt from the part's cross-section: inset copies of the section, lofted, replace the band,
// drawn onto the part's cut where the part is prismatic through the cut, otherwise by Booleans.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/BandStitching.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/SolidFeatureChecks.hpp"

namespace zelto {

namespace {

// Beyond this, a fillet would have more layers than the finest tessellation gives it.
constexpr std::int64_t mostFilletSteps = 1024;

// The number of points of each contour, in contour order: layers lofted point for point must all
// share the section's.
std::vector<std::size_t> structureOf(const Profile2D& profile) {
  std::vector<std::size_t> counts;
  counts.reserve(profile.contours.size());
  for (const auto& contour : profile.contours) counts.push_back(contour.size());
  return counts;
}

// The edge-treatment core: the band of height `height` next to `face` is replaced by a loft of the
// section inset by inset(t) at the height fractions t of `schedule` (0 at the section, 1 at the
// face).
Solid treatingBand(const Solid& solid, SolidFace face, const char* name, Millimeters height,
                   const std::vector<double>& schedule, const std::function<double(double)>& inset) {
  const BoundingBox box = requireNonEmptyBounds(solid);
  const double thickness = box.max.z.value - box.min.z.value;
  if (!(height.value < thickness)) throw GeometryError::invalidParameter(name, "dépasse la hauteur de la pièce.");

  const double faceZ = face == SolidFace::top ? box.max.z.value : box.min.z.value;
  const double sectionZ = face == SolidFace::top ? faceZ - height.value : faceZ + height.value;
  const Profile2D section = solid.uniformSection(name, sectionZ, faceZ).simplified();
  const std::vector<std::size_t> structure = structureOf(section);

  std::vector<LoftSection> layers;
  layers.reserve(schedule.size());
  for (const double t : schedule) {
    Profile2D layer = section.offset(Millimeters(-inset(t)));
    // An inset that drops a point (a corner or detail narrower than the inset) cannot be lofted.
    if (structureOf(layer) != structure) {
      throw GeometryError::invalidParameter(name, "dépasse le rayon d'un coin ou la largeur d'un détail du profil.");
    }
    layers.push_back(LoftSection{std::move(layer), Millimeters(sectionZ + (faceZ - sectionZ) * t)});
  }
  // Where the part is prismatic through the section plane, the band is drawn onto the part's cut.
  if (std::optional<Solid> stitched = stitchingBand(solid, layers, face == SolidFace::bottom)) return *stitched;

  if (face == SolidFace::bottom) std::reverse(layers.begin(), layers.end());
  const Solid cap = Solid::loftUnchecked(layers);

  const double dx = box.max.x.value - box.min.x.value;
  const double dy = box.max.y.value - box.min.y.value;
  const double margin = std::max(dx, dy);
  const double keepBottom = face == SolidFace::top ? box.min.z.value - 1.0 : sectionZ;
  const double keepTop = face == SolidFace::top ? sectionZ : box.max.z.value + 1.0;
  const Solid keep = Solid::box(dx + margin + 1.0, dy + margin + 1.0, keepTop - keepBottom)
                         .translated((box.min.x + box.max.x) / 2.0, (box.min.y + box.max.y) / 2.0, keepBottom);
  return solid.intersection(keep.union_(cap));
}

}  // namespace

Profile2D Solid::uniformSection(std::string_view name, Millimeters from, Millimeters to) const {
  const double lo = std::min(from.value, to.value);
  const double hi = std::max(from.value, to.value);
  // Just inside the span, so that neither slice runs through a horizontal face.
  const double gap = std::min((hi - lo) / 100.0, 0.001);
  const bool rising = from.value < to.value;
  const Profile2D nearFace = section(rising ? hi - gap : lo + gap);
  const Profile2D nearSection = section(rising ? lo + gap : hi - gap);

  const Profile2D a = nearFace.simplified();
  const Profile2D b = nearSection.simplified();
  constexpr double tolerance = 1e-4;
  const bool uniform = nearFace.signedArea().value > 0.0 && a.contours.size() == b.contours.size() &&
                       a.liesOn(b, tolerance) && b.liesOn(a, tolerance);
  if (!uniform) {
    throw GeometryError::invalidParameter(std::string(name), "la section du solide varie sur la hauteur traitée.");
  }
  return nearFace;
}

std::vector<double> Solid::filletFractions(std::int64_t steps) {
  if (steps < 1 || steps > mostFilletSteps) {
    throw GeometryError::invalidParameter("steps", "doit être compris entre 1 et 1024.");
  }
  std::vector<double> fractions;
  fractions.reserve(static_cast<std::size_t>(steps) + 1);
  for (std::int64_t i = 0; i <= steps; ++i) {
    fractions.push_back(std::sin(Degrees(static_cast<double>(i) * 90.0 / static_cast<double>(steps)).radians()));
  }
  return fractions;
}

Solid Solid::chamfering(SolidFace face, Millimeters distance) const {
  requirePositive(distance, "distance");
  const double w = distance.value;
  return treatingBand(*this, face, "distance", distance, {0.0, 1.0}, [w](double t) { return w * t; });
}

Solid Solid::filleting(SolidFace face, Millimeters radius, const Tessellation& tessellation) const {
  requirePositive(radius, "radius");
  const std::int64_t segments = tessellation.segmentsForRadius(radius);
  // A quarter of the full circle's segments, at least two.
  const std::int64_t steps = segments < 12 ? 2 : segments / 4;
  const double w = radius.value;
  return treatingBand(*this, face, "radius", radius, filletFractions(steps),
                      [w](double t) { return w * (1.0 - std::sqrt(std::max(0.0, 1.0 - t * t))); });
}

}  // namespace zelto
