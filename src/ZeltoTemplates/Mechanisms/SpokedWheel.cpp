#include "ZeltoTemplates/Mechanisms/SpokedWheel.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Mechanisms/SectionStack.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Severity = ValidationIssue::Severity;

constexpr ClosedRange<std::int64_t> spokeRange{SpokedWheel::fewestSpokes, SpokedWheel::mostSpokes};
using std::numbers::pi;

Point2D polar(Millimeters radius, double angle) {
  return {radius.value * std::cos(angle), radius.value * std::sin(angle)};
}

}  // namespace

SpokedWheel::Metrics SpokedWheel::metrics(const Parameters& p) {
  Metrics m{};
  m.outerRadius = p.diameter / 2;
  m.innerRadius = m.outerRadius - p.rimThickness;
  m.hubRadius = p.hubDiameter / 2;
  m.halfSpoke = p.spokeWidth / 2;
  m.grooveRadius = p.tyreSize / 2;
  // Each spoke covers 2 asin(a / rh) of the hub circle; spokes as wide as the hub cover all of it.
  m.hubGap = m.halfSpoke < m.hubRadius
                 ? 2 * pi / static_cast<double>(p.spokes) - 2 * std::asin((m.halfSpoke / m.hubRadius.value).value)
                 : -1;
  return m;
}

std::vector<Profile2D::Contour> SpokedWheel::windows(const Parameters& p) {
  const Metrics m = metrics(p);
  const Millimeters ri = m.innerRadius;
  const Millimeters rh = m.hubRadius;
  const double a = m.halfSpoke.value;
  // A point r∠(θ ± asin(a / r)) lies a from spoke θ's axis: on its edge.
  const double rimEdge = std::asin(a / ri.value);
  const double hubEdge = std::asin(a / rh.value);
  const double step = 2 * pi / static_cast<double>(p.spokes);
  const std::int64_t rimSegments = standardArcSegments(ri, step - 2 * rimEdge);
  const std::int64_t hubSegments = standardArcSegments(rh, step - 2 * hubEdge);

  std::vector<Profile2D::Contour> windows;
  windows.reserve(static_cast<std::size_t>(p.spokes));
  for (std::int64_t k = 0; k < p.spokes; ++k) {
    const double spoke = pi / 2 + step * static_cast<double>(k);
    const double next = spoke + step;
    Profile2D::Contour window;
    window.reserve(static_cast<std::size_t>(rimSegments + hubSegments + 2));
    window.push_back(polar(rh, spoke + hubEdge));
    // Out along spoke k's edge, round the rim counter-clockwise, in along spoke k + 1's edge.
    for (std::int64_t j = 0; j <= rimSegments; ++j) {
      const double s = static_cast<double>(j) / static_cast<double>(rimSegments);
      window.push_back(polar(ri, spoke + rimEdge + s * (next - rimEdge - (spoke + rimEdge))));
    }
    window.push_back(polar(rh, next - hubEdge));
    // Back along the hub, clockwise.
    for (std::int64_t j = 1; j < hubSegments; ++j) {
      const double s = static_cast<double>(j) / static_cast<double>(hubSegments);
      window.push_back(polar(rh, next - hubEdge - s * (next - hubEdge - (spoke + hubEdge))));
    }
    windows.push_back(std::move(window));
  }
  return windows;
}

ParameterSchema SpokedWheel::schema() {
  const char* wheelSection = "Roue";
  const char* spokeSection = "Rayons";
  const char* tyreSection = "Pneu";
  std::vector<ParameterField> fields = {
      ParameterField("diameter", "Diamètre", "Diamètre extérieur de la roue, sans pneu.",
                     Kind::length({20, 250}, 1, 60), wheelSection),
      ParameterField("thickness", "Épaisseur", "Largeur de la bande de roulement, le long de l'axe.",
                     Kind::length({4, 60}, 0.5, 12), wheelSection),
      ParameterField("rimThickness", "Épaisseur de la jante", "Épaisseur radiale de la jante.",
                     Kind::length({1, 30}, 0.1, 4), wheelSection),
      ParameterField("spokes", "Rayons", "Nombre de rayons.", Kind::integer(spokeRange, 5), spokeSection),
      ParameterField("spokeWidth", "Largeur des rayons", "Largeur de chaque rayon.", Kind::length({1, 30}, 0.1, 5),
                     spokeSection),
      ParameterField("hubDiameter", "Diamètre du moyeu", "Diamètre du moyeu central.", Kind::length({6, 120}, 0.5, 16),
                     spokeSection),
      ParameterField("tyreGroove", "Gorge de pneu",
                     "Gorge ronde au milieu de la bande, pour un joint torique servant de pneu.", Kind::toggle(false),
                     tyreSection),
      ParameterField("tyreSize", "Diamètre du joint", "Diamètre de section du joint torique.",
                     Kind::length({1, 10}, 0.1, 3), tyreSection, ParameterField::Visibility::enabled("tyreGroove")),
  };
  for (ParameterField& field : ShaftBore::fields({1, 50}, 0.1, 5, ShaftProfile::round, 0.5)) {
    fields.push_back(std::move(field));
  }
  return ParameterSchema(std::move(fields));
}

std::vector<SpokedWheel::Parameters> SpokedWheel::examples() {
  using enum ShaftProfile;
  return {
      {60, 12, 4, 5, 5, 16, false, 3, round, 5, 0.5},
      {100, 20, 5, 6, 6, 24, true, 4, dFlat, 6, 0.5},
      {40, 8, 3, 3, 4, 12, true, 2, round, 3, 0.5},
      {150, 25, 8, 8, 8, 30, false, 3, keyway, 10, 0.5},
  };
}

std::vector<ValidationIssue> SpokedWheel::Parameters::validationIssues(const PrintProfile& profile) const {
  const Metrics m = metrics(*this);
  const Millimeters wall = profile.minimumWall();
  std::vector<ValidationIssue> issues;
  if (spokeWidth < wall) {
    issues.emplace_back("spokeWidth", "Rayons plus fins que deux lignes de buse.", Severity::blocking);
  }
  if (rimThickness < wall) {
    issues.emplace_back("rimThickness", "Jante plus fine que deux lignes de buse.", Severity::blocking);
  }
  if (m.hubRadius >= m.innerRadius) {
    issues.emplace_back("hubDiameter", "Moyeu plus grand que l'intérieur de la jante.", Severity::blocking);
  }
  if (m.halfSpoke >= m.hubRadius ||
      static_cast<double>(spokes) * 2 * std::asin((m.halfSpoke / m.hubRadius.value).value) >= 2 * pi) {
    issues.emplace_back("spokes", "Rayons trop larges ou trop nombreux pour le moyeu.", Severity::blocking);
  }
  if (tyreGroove && (rimThickness - m.grooveRadius < wall || thickness - 2 * m.grooveRadius < 2 * wall)) {
    issues.emplace_back("tyreSize", "Gorge du pneu trop grande pour la jante.", Severity::blocking);
  }
  shaftBore().appendIssues(m.hubRadius, profile, issues);
  return issues;
}

LocalizedText SpokedWheel::shortDescription(const Parameters& p) {
  return LocalizedText("Roue Ø %@ mm, %lld rayons", {formattedNumber(p.diameter.value), std::to_string(p.spokes)});
}

std::vector<FunctionalDimension> SpokedWheel::dimensions(const Parameters& p, const PrintProfile&) {
  using Axis = FunctionalDimension::Axis;
  using View = FunctionalDimension::View;
  using Symbol = FunctionalDimension::Symbol;
  const Metrics m = metrics(p);
  const Millimeters ro = m.outerRadius;
  const Millimeters rh = m.hubRadius;
  const Millimeters t = p.thickness;
  return {
      featureDimension(Vector3D{-ro, 0, t}, Vector3D{ro, 0, t}, Axis::x, View::top, "diameter", Symbol::diameter),
      featureDimension(Vector3D{ro, 0, 0}, Vector3D{ro, 0, t}, Axis::z, View::front, "thickness"),
      featureDimension(Vector3D{-rh, 0, t}, Vector3D{rh, 0, t}, Axis::x, View::top, "hubDiameter", Symbol::diameter),
      p.shaftBore().dimension(t / 2),
  };
}

std::optional<Millimeters> SpokedWheel::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

Solid SpokedWheel::makeSolid(const Parameters& p, const PrintProfile& profile) {
  requireCount(p.spokes, spokeRange, "spokes");
  requirePositive(p.diameter, "diameter");
  requirePositive(p.thickness, "thickness");
  requirePositive(p.rimThickness, "rimThickness");
  requirePositive(p.spokeWidth, "spokeWidth");
  requirePositive(p.hubDiameter, "hubDiameter");
  const Metrics m = metrics(p);
  // Any of these would give windows that cross the rim, each other or the hub.
  if (!(m.hubRadius < m.innerRadius)) {
    throw GeometryError::invalidParameter("hubDiameter", "moyeu plus grand que l'intérieur de la jante.");
  }
  if (!(m.hubGap > 0)) {
    throw GeometryError::invalidParameter("spokes", "rayons trop larges ou trop nombreux pour le moyeu.");
  }
  if (p.tyreGroove) {
    requirePositive(p.tyreSize, "tyreSize");
    if (!(m.grooveRadius < p.rimThickness && 2 * m.grooveRadius < p.thickness)) {
      throw GeometryError::invalidParameter("tyreSize", "gorge du pneu plus grande que la jante.");
    }
  }
  const ShaftBore bore = p.shaftBore();
  const Millimeters reach = bore.reach(profile);
  if (!(reach < m.hubRadius)) {
    throw GeometryError::invalidParameter("bore", "alésage plus large que le moyeu.");
  }

  const Millimeters t = p.thickness;
  const Millimeters ro = m.outerRadius;
  const Millimeters chamfer =
      std::min({profile.edgeRadius, p.rimThickness / 4, p.spokeWidth / 4, (m.hubRadius - reach) / 4,
                p.tyreGroove ? (t / 2 - m.grooveRadius) / 2 : t / 4});
  RimProfile rim = {{0, ro.value}};
  if (p.tyreGroove) {
    appendHalfRoundGroove(rim, ro, m.grooveRadius, t / 2);
  }
  rim.emplace_back(t.value, ro.value);
  // The windows and the bore are holes of every section: the wheel is drawn without a Boolean.
  std::vector<Profile2D::Contour> holes = windows(p);
  for (Profile2D::Contour& window : holes) {
    std::reverse(window.begin(), window.end());
  }
  holes.push_back(bore.drawnHole(chamfer, profile));
  const Solid wheel = stackedRim(rim, ro, holes, chamfer);
  return bore.cuttingKeyGrooveLeftOut(wheel, t + 1, chamfer, profile);
}

}  // namespace zelto
