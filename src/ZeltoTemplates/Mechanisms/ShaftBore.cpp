#include "ZeltoTemplates/Mechanisms/ShaftBore.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Model/ChoiceOption.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;

constexpr const char* boreSection = "Alésage";

struct GrooveRow {
  double largestBore;  // the row holds bores above the previous row's up to this one
  double width;
  double depth;
};

constexpr std::array<GrooveRow, 9> grooveTable = {{
    {8, 2, 1.0},
    {10, 3, 1.4},
    {12, 4, 1.8},
    {17, 5, 2.3},
    {22, 6, 2.8},
    {30, 8, 3.3},
    {38, 10, 3.3},
    {44, 12, 3.3},
    {50, 14, 3.8},
}};

constexpr double smallestKeyedBore = 6;
using std::numbers::pi;

}  // namespace

std::string_view rawValue(ShaftProfile profile) {
  switch (profile) {
    case ShaftProfile::round:
      return "round";
    case ShaftProfile::dFlat:
      return "dFlat";
    case ShaftProfile::keyway:
      return "keyway";
  }
  return "round";
}

std::optional<ShaftBore::HubGroove> ShaftBore::hubGroove(Millimeters bore) {
  // Written so that a NaN bore finds no row.
  if (!(bore.value >= smallestKeyedBore)) {
    return std::nullopt;
  }
  for (const GrooveRow& row : grooveTable) {
    if (bore.value <= row.largestBore) {
      return HubGroove{row.width, row.depth};
    }
  }
  return std::nullopt;
}

std::vector<ParameterField> ShaftBore::fields(ClosedRange<double> boreRange, double boreStep, Millimeters boreDefault,
                                              ShaftProfile shaftDefault, Millimeters flatDepthDefault) {
  std::vector<ChoiceOption> options = {{"round", "Rond"}, {"dFlat", "À méplat"}, {"keyway", "À clavette"}};
  return {
      ParameterField("shaft", "Axe", "Forme de l'axe : rond, à méplat (en D) ou à clavette.",
                     Kind::choice(std::move(options), std::string(rawValue(shaftDefault))), boreSection),
      ParameterField("bore", "Diamètre de l'axe",
                     "Diamètre nominal de l'axe ; le trou est élargi par la compensation de l'imprimante.",
                     Kind::length(boreRange, boreStep, boreDefault), boreSection),
      ParameterField("flatDepth", "Profondeur du méplat",
                     "Hauteur enlevée par le plat de l'axe, mesurée depuis son diamètre.",
                     Kind::length({0.1, 5}, 0.05, flatDepthDefault), boreSection,
                     ParameterField::Visibility("shaft", {ParameterValue::choice("dFlat")})),
  };
}

std::vector<Solid> ShaftBore::cutters(Millimeters top, const PrintProfile& profile) const {
  const Millimeters h = profile.holeCompensation;
  const Solid hole = roundHole(bore, top + 1, -1, profile);
  switch (shaft) {
    case ShaftProfile::round:
      break;
    case ShaftProfile::dFlat: {
      // The flat moves out by half the compensation, as the hole's wall does.
      const Millimeters flat = bore / 2 - flatDepth + h / 2;
      const Millimeters depth = flat + bore;
      const Solid keep = Solid::box(2 * bore, depth, top + 3).translated(0, flat - depth / 2, -2);
      return {hole.intersection(keep)};
    }
    case ShaftProfile::keyway:
      if (const std::optional<HubGroove> groove = hubGroove(bore)) {
        const Millimeters width = groove->width + h;
        const Millimeters reachY = bore / 2 + groove->depth + h / 2;
        return {hole, Solid::box(width, reachY, top + 1).translated(0, reachY / 2, -1)};
      }
      break;
  }
  return {hole};
}

Profile2D::Contour ShaftBore::section(const PrintProfile& profile, bool withKeyGroove) const {
  const Millimeters h = profile.holeCompensation;
  const Millimeters radius = (bore + h) / 2;
  requirePositive(radius, "diameter");
  // The printed hole's polygon: the standard circle from angle 0, or the polyhole from +y.
  const std::int64_t sides =
      profile.polyholes ? polyholeSides(radius) : Tessellation::standard.segmentsForRadius(radius);
  const double corner = profile.polyholes ? radius.value / std::cos(pi / static_cast<double>(sides)) : radius.value;
  const double first = profile.polyholes ? pi / 2 : 0;
  std::vector<Point2D> hole;
  hole.reserve(static_cast<std::size_t>(sides) + 4);
  for (std::int64_t i = 0; i < sides; ++i) {
    const double angle = first + 2 * pi * static_cast<double>(i) / static_cast<double>(sides);
    hole.push_back({corner * std::cos(angle), corner * std::sin(angle)});
  }
  const std::size_t count = hole.size();
  const auto next = [&](std::size_t i) { return hole[(i + 1) % count]; };
  // Where the edge from a to b meets the line x = c.
  const auto atX = [](Point2D a, Point2D b, double c) {
    const double s = (c - a.x.value) / (b.x - a.x).value;
    return Point2D{c, a.y.value + s * (b.y - a.y).value};
  };

  if (shaft == ShaftProfile::dFlat) {
    // The hole kept below the flat, corner points where the flat crosses its edges.
    const double flat = (bore / 2 - flatDepth + h / 2).value;
    std::vector<Point2D> kept;
    for (std::size_t i = 0; i < count; ++i) {
      const Point2D a = hole[i];
      const Point2D b = next(i);
      const double fa = a.y.value - flat;
      const double fb = b.y.value - flat;
      if (fa <= 0) {
        kept.push_back(a);
      }
      if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) {
        const double s = fa / (fa - fb);
        kept.push_back({a.x.value + s * (b.x - a.x).value, flat});
      }
    }
    if (kept.size() < 3) {
      throw GeometryError::invalidParameter("flatDepth", "le méplat enlève tout l'alésage.");
    }
    return kept;
  }
  const std::optional<HubGroove> groove = hubGroove(bore);
  if (shaft != ShaftProfile::keyway || !groove || !withKeyGroove) {
    return hole;
  }
  // The hole with its arc across the groove's width, over the top, replaced by the groove.
  const double half = ((groove->width + h) / 2).value;
  const double reachY = (bore / 2 + groove->depth + h / 2).value;
  std::size_t right = count;
  std::size_t left = count;
  for (std::size_t i = 0; i < count; ++i) {
    const Point2D a = hole[i];
    const Point2D b = next(i);
    if (a.y.value + b.y.value <= 0) {
      continue;
    }
    if (a.x.value > half && b.x.value <= half) {
      right = i;
    }
    if (a.x.value >= -half && b.x.value < -half) {
      left = i;
    }
  }
  if (right == count || left == count) {
    return hole;  // a groove as wide as the hole: no row of the table gives one
  }
  std::vector<Point2D> keyed;
  for (std::size_t i = (left + 1) % count;; i = (i + 1) % count) {
    keyed.push_back(hole[i]);
    if (i == right) {
      break;
    }
  }
  keyed.push_back(atX(hole[right], next(right), half));
  keyed.push_back({half, reachY});
  keyed.push_back({-half, reachY});
  keyed.push_back(atX(hole[left], next(left), -half));
  return keyed;
}

Profile2D::Contour ShaftBore::drawnHole(Millimeters bevel, const PrintProfile& profile) const {
  Profile2D::Contour hole = section(profile, !(bevel > Millimeters::zero && hasKeyGroove()));
  std::reverse(hole.begin(), hole.end());
  return hole;
}

Solid ShaftBore::cuttingKeyGrooveLeftOut(const Solid& part, Millimeters top, Millimeters bevel,
                                         const PrintProfile& profile) const {
  if (!(bevel > Millimeters::zero && hasKeyGroove())) {
    return part;
  }
  const std::vector<Solid> bore = cutters(top, profile);
  return part.subtracting(std::vector<Solid>(bore.begin() + 1, bore.end()));
}

Solid ShaftBore::cutInto(const Solid& body, std::vector<Solid> others, Millimeters top, Millimeters bevel,
                         const PrintProfile& profile) const {
  std::vector<Solid> bore = cutters(top, profile);
  if (!(bevel > Millimeters::zero) || bore.size() < 2) {
    others.insert(others.end(), bore.begin(), bore.end());
    return chamferingBottom(body.subtracting(others), bevel);
  }
  others.push_back(bore.front());
  const Solid bevelled = chamferingBottom(body.subtracting(others), bevel);
  return bevelled.subtracting(std::vector<Solid>(bore.begin() + 1, bore.end()));
}

std::vector<Solid> ShaftBore::drawnCutters(Millimeters top, Millimeters bevel, const PrintProfile& profile) const {
  const Profile2D hole(section(profile, false));
  // From 1 mm under the bed, widened there by the bevel and 1 mm more, in to the bore at z = bevel.
  const bool flared = bevel > Millimeters::zero && bevel < top;
  const Profile2D widened = flared ? hole.offset(bevel + 1) : hole;
  std::vector<std::pair<const Profile2D*, double>> stations = {{&widened, -1.0}};
  if (flared) {
    stations.emplace_back(&hole, bevel.value);
  }
  stations.emplace_back(&hole, top.value);
  std::vector<Solid::Ring> rings;
  for (const auto& [ring, z] : stations) {
    std::vector<Solid::RingPoint> points;
    points.reserve(ring->contours.front().size());
    for (const Point2D& q : ring->contours.front()) {
      points.push_back({q.x.value, q.y.value, z});
    }
    rings.push_back({std::move(points)});
  }
  std::vector<Solid> drawn = {Solid::stitched(rings, widened)};
  if (hasKeyGroove()) {
    drawn.push_back(cutters(top, profile).back());
  }
  return drawn;
}

Millimeters ShaftBore::reach(const PrintProfile& profile) const {
  const Millimeters hole = holeReach(bore, profile);
  if (shaft != ShaftProfile::keyway) {
    return hole;
  }
  const std::optional<HubGroove> groove = hubGroove(bore);
  if (!groove) {
    return hole;
  }
  const Millimeters h = profile.holeCompensation;
  const Millimeters corner = std::hypot(((groove->width + h) / 2).value, (bore / 2 + groove->depth + h / 2).value);
  return std::max(hole, corner);
}

void ShaftBore::appendIssues(Millimeters limit, const PrintProfile& profile,
                             std::vector<ValidationIssue>& issues) const {
  if (limit - reach(profile) < profile.minimumWall()) {
    issues.emplace_back("bore", "Paroi autour de l'alésage plus fine que deux lignes de buse.",
                        ValidationIssue::Severity::blocking);
  }
  if (shaft == ShaftProfile::dFlat && flatDepth >= bore / 2) {
    issues.emplace_back("flatDepth", "Méplat plus profond que le rayon de l'axe.", ValidationIssue::Severity::blocking);
  }
  if (shaft == ShaftProfile::keyway && bore < Millimeters(smallestKeyedBore)) {
    issues.emplace_back("shaft", "Clavette normalisée à partir d'un axe de 6 mm.", ValidationIssue::Severity::blocking);
  }
}

FunctionalDimension ShaftBore::dimension(Millimeters z) const {
  const Millimeters r = bore / 2;
  return featureDimension(Vector3D{-r, 0, z}, Vector3D{r, 0, z}, FunctionalDimension::Axis::x,
                          FunctionalDimension::View::sectionA, "bore", FunctionalDimension::Symbol::diameter);
}

}  // namespace zelto
