// Extrusions, revolutions and plates: profiles handed to the library's own extrusion and
// revolution, and the drafted extrusion built as a loft of the profile and its offset.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <variant>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

namespace {

constexpr double largestCount = std::numeric_limits<std::int32_t>::max();

GeometryError emptyResult() { return GeometryError::invalidParameter("profile", "produit un solide vide."); }

GeometryError tooManySections(const char* name) {
  return GeometryError::invalidParameter(name, "trop de sections pour être construit.");
}

GeometryError tooManyPoints() {
  return GeometryError::invalidParameter("profile", "trop de points pour être construit.");
}

double pointCountOf(const Profile2D& profile) {
  double count = 0.0;
  for (const auto& contour : profile.contours) count += static_cast<double>(contour.size());
  return count;
}

// An extrusion of `points` profile points with `divisions` sections between its ends has at most
// points × (divisions + 2) vertices and twice as many triangles; both must stay countable by the
// adapter's signed 32-bit counts.
bool extrusionFits(double points, double divisions) { return 2.0 * points * (divisions + 2.0) <= largestCount; }

// The library's extrusion of the profile as it is, refused when it comes out empty.
Solid extrusionOf(const Profile2D& profile, std::int32_t divisions, Millimeters height, Degrees twist, double scaleX,
                  double scaleY) {
  const Profile2D::BridgeArrays arrays = profile.bridgeArrays();
  Solid solid(std::make_shared<const ManifoldHandle>(zb_extrude(arrays.coordinates.data(), arrays.counts.data(),
                                                                static_cast<std::int32_t>(arrays.counts.size()),
                                                                divisions, height.value, twist.value, scaleX, scaleY)));
  if (solid.isEmpty()) throw emptyResult();
  return solid;
}

bool isNonNegative(double value) { return std::isfinite(value) && value >= 0.0; }

double radialExtent(const Profile2D& profile) {
  double radius = 0.0;
  for (const auto& contour : profile.contours) {
    for (const Point2D& p : contour) radius = std::max(radius, std::hypot(p.x.value, p.y.value));
  }
  return radius;
}

// The pieces an edge of length `length` is cut into so that none is longer than `longest`.
double piecesFor(double length, double longest) { return std::max(1.0, std::ceil(length / longest)); }

double edgeLength(Point2D a, Point2D b) { return std::hypot(b.x.value - a.x.value, b.y.value - a.y.value); }

// The edge from point i to the next, cut into equal pieces: its start included, its end left to
// the next edge.
void appendSubdividedEdge(std::size_t i, const Profile2D::Contour& contour, double longest, Profile2D::Contour& out) {
  const Point2D a = contour[i];
  const Point2D b = contour[(i + 1) % contour.size()];
  const auto pieces = static_cast<std::int64_t>(piecesFor(edgeLength(a, b), longest));
  for (std::int64_t j = 0; j < pieces; ++j) {
    const double t = static_cast<double>(j) / static_cast<double>(pieces);
    out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
  }
}

}  // namespace

Solid Solid::extrude(const Profile2D& profile, Millimeters height, Degrees twist, std::array<double, 2> scaleTop,
                     std::int64_t divisions) {
  profile.validateContours();
  requirePositive(height, "height");
  requireFiniteAngle(twist, "twist");
  if (!isNonNegative(scaleTop[0]) || !isNonNegative(scaleTop[1])) {
    throw GeometryError::invalidParameter("scaleTop", "doit être positif ou nul.");
  }
  if (divisions < 0) throw GeometryError::invalidParameter("divisions", "doit être positif ou nul.");
  if (!extrusionFits(pointCountOf(profile), static_cast<double>(divisions))) throw tooManySections("divisions");
  return extrusionOf(profile, static_cast<std::int32_t>(divisions), height, twist, scaleTop[0], scaleTop[1]);
}

Solid Solid::revolve(const Profile2D& profile, Degrees angle, const Tessellation& tessellation) {
  profile.validateContours();
  requireFiniteAngle(angle, "angle");
  if (!(angle.value > 0.0 && angle.value <= 360.0)) {
    throw GeometryError::invalidParameter("angle", "doit être compris entre 0 (exclu) et 360°.");
  }
  double largestX = 0.0;
  for (const auto& contour : profile.contours) {
    for (const Point2D& p : contour) {
      if (p.x.value < 0.0) {
        throw GeometryError::invalidParameter("profile", "le profil doit rester du côté x ≥ 0 de l'axe.");
      }
      largestX = std::max(largestX, p.x.value);
    }
  }
  // Tessellation counts lie within 8...1024.
  const auto segments = static_cast<std::int32_t>(tessellation.segmentsForRadius(largestX));
  // A revolution's mesh has one ring of profile points per segment, as an extrusion has per section.
  if (!extrusionFits(pointCountOf(profile), segments)) throw tooManyPoints();
  const Profile2D::BridgeArrays arrays = profile.bridgeArrays();
  Solid solid(std::make_shared<const ManifoldHandle>(zb_revolve(arrays.coordinates.data(), arrays.counts.data(),
                                                                static_cast<std::int32_t>(arrays.counts.size()),
                                                                segments, angle.value)));
  if (solid.isEmpty()) throw emptyResult();
  return solid;
}

Solid Solid::twistedExtrude(const Profile2D& profile, Millimeters height, Degrees twist,
                            const Tessellation& tessellation) {
  requireFiniteAngle(twist, "twist");
  const Profile2D normalized = profile.normalizedWinding();
  normalized.validateShape();

  const double radius = radialExtent(normalized);
  double tolerance = 0.0;
  if (const auto* chord = std::get_if<Millimeters>(&tessellation.storage())) {
    tolerance = chord->value;
  } else {
    const auto n = static_cast<double>(tessellation.segmentsForRadius(radius));
    tolerance = radius * (1.0 - std::cos(std::numbers::pi / n));
  }
  // The chord whose sagitta on the outermost circle is about the tolerance; the floor bounds the
  // refinement for tiny radii (and catches a tolerance that is zero, negative or NaN).
  double longest = std::sqrt(8.0 * radius * tolerance);
  if (!(longest >= 0.001)) longest = 0.001;

  // Counts come from outside values: they are checked before anything is allocated.
  double pointCount = 0.0;
  for (const auto& contour : normalized.contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      pointCount += piecesFor(edgeLength(contour[i], contour[(i + 1) % contour.size()]), longest);
    }
  }
  // One division at least.
  if (!extrusionFits(pointCount, 1.0)) throw tooManyPoints();
  const double divisions = std::max(1.0, std::ceil(std::abs(twist.radians()) * radius / longest));
  if (!extrusionFits(pointCount, divisions)) throw tooManySections("twist");

  Profile2D refined;
  refined.contours.reserve(normalized.contours.size());
  for (const auto& contour : normalized.contours) {
    Profile2D::Contour out;
    for (std::size_t i = 0; i < contour.size(); ++i) appendSubdividedEdge(i, contour, longest, out);
    refined.contours.push_back(std::move(out));
  }

  refined.validateContours();
  requirePositive(height, "height");
  requireFiniteAngle(twist, "twist");
  return extrusionOf(refined, static_cast<std::int32_t>(divisions), height, twist, 1.0, 1.0);
}

Solid Solid::draftedExtrude(const Profile2D& profile, Millimeters height, Degrees draftAngle) {
  requirePositive(height, "height");
  requireFiniteAngle(draftAngle, "draftAngle");
  if (!(std::abs(draftAngle.value) < 89.0)) {
    throw GeometryError::invalidParameter("draftAngle", "doit rester entre -89° et 89°.");
  }
  const Profile2D base = profile.normalizedWinding().simplified();
  base.validateShape();
  const Profile2D top = base.offset(-(height * std::tan(draftAngle.radians())));
  // The loft joins the two outlines point for point: an offset that lost an edge cannot be lofted.
  bool sameStructure = top.contours.size() == base.contours.size();
  for (std::size_t i = 0; sameStructure && i < base.contours.size(); ++i) {
    sameStructure = top.contours[i].size() == base.contours[i].size();
  }
  if (!sameStructure) {
    throw GeometryError::invalidParameter("draftAngle", "la dépouille fait disparaître un détail du profil au sommet.");
  }
  return loftUnchecked({LoftSection{base, 0.0}, LoftSection{top, height}});
}

Solid Solid::plate(const Profile2D& outline, Millimeters thickness) {
  const Profile2D normalized = outline.normalizedWinding();
  normalized.validateShape();
  normalized.validateContours();
  requirePositive(thickness, "height");
  requireFiniteAngle(Degrees(0.0), "twist");
  return extrusionOf(normalized, 0, thickness, Degrees(0.0), 1.0, 1.0);
}

}  // namespace zelto
