#include "ZeltoTemplates/Home/FurnitureHandle.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
using Severity = ValidationIssue::Severity;

// A screw cuts its thread this deep into a foot.
constexpr double tappingDepth = 12;
// Room for the hot insert's melt beyond its length.
constexpr double insertSpare = 1;
// A foot keeps 3 mm of material on each side of its hole.
constexpr double footMaterial = 6;
// Fingers need this much room between the feet.
constexpr double narrowestGrip = 20;

// A quarter of the standard circle about `centre`, from `start` degrees counter-clockwise.
void appendQuarter(std::vector<Point2D>& points, Point2D centre, double radius, double start) {
  const std::int64_t n = Tessellation::standard.segmentsForRadius(Millimeters(radius));
  const std::int64_t steps = n >= 8 ? n / 4 : 1;
  for (std::int64_t j = 0; j <= steps; ++j) {
    const double angle = (start + 90.0 * static_cast<double>(j) / static_cast<double>(steps)) * std::numbers::pi / 180;
    points.push_back({centre.x.value + radius * std::cos(angle), centre.y.value + radius * std::sin(angle)});
  }
}

}  // namespace

ParameterSchema FurnitureHandle::schema() {
  const char* handleSection = "Poignée";
  const char* fixingSection = "Fixation";
  return ParameterSchema({
      ParameterField("holeSpacing", "Entraxe",
                     "Distance entre les axes des deux vis (64, 96, 128, 160 mm sont courants).",
                     Kind::length({32, 320}, 1, 96), handleSection),
      ParameterField("gripClearance", "Passage des doigts", "Écart entre la façade et le dessous de la barre.",
                     Kind::length({15, 50}, 1, 25), handleSection),
      ParameterField("gripThickness", "Épaisseur de la barre", "Épaisseur de la barre que l'on saisit.",
                     Kind::length({6, 20}, 0.5, 10), handleSection),
      ParameterField("thickness", "Largeur", "Largeur de la poignée vue de face ; c'est sa hauteur d'impression.",
                     Kind::length({8, 30}, 0.5, 14), handleSection),
      ParameterField("screwSize", "Vis", "Vis qui traverse la façade du tiroir.",
                     Kind::choice(screwSizeOptions(), "M4"), fixingSection),
      ParameterField("inserts", "Inserts filetés",
                     "Logements pour inserts à chaud au lieu d'avant-trous où la vis se taraude.", Kind::toggle(false),
                     fixingSection),
  });
}

std::vector<FurnitureHandle::Parameters> FurnitureHandle::examples() {
  return {
      {96, 25, 10, 14, MetricSize::m4, false},
      {128, 30, 12, 16, MetricSize::m4, true},
      {64, 20, 8, 10, MetricSize::m3, false},
      {160, 25, 10, 14, MetricSize::m4, false},
  };
}

double FurnitureHandle::Parameters::holeDiameter() const {
  if (inserts) {
    return ReferenceTables::heatSetInsertHole(screwSize).holeDiameter.value;
  }
  // The core of the thread, which the screw cuts itself.
  return (nominalDiameter(screwSize) - ReferenceTables::coarsePitch(screwSize)).value;
}

double FurnitureHandle::Parameters::holeDepth() const {
  return inserts ? ReferenceTables::heatSetInsertHole(screwSize).insertLength.value + insertSpare : tappingDepth;
}

double FurnitureHandle::Parameters::footWidth() const {
  return std::max(gripThickness.value, holeDiameter() + footMaterial);
}

double FurnitureHandle::Parameters::cornerRadius() const { return std::min(footWidth(), gripThickness.value) / 2; }

Profile2D FurnitureHandle::Parameters::outline() const {
  const double S = holeSpacing.value;
  const double P = gripClearance.value;
  const double a = footWidth();
  const double rho = cornerRadius();
  const double bottom = -(P + gripThickness.value) / 2;
  const double top = -bottom;
  const double outer = S / 2 + a / 2;
  const double inner = S / 2 - a / 2;
  std::vector<Point2D> points{{-outer, bottom},    {-inner, bottom}, {-inner, bottom + P},
                              {inner, bottom + P}, {inner, bottom},  {outer, bottom}};
  appendQuarter(points, {outer - rho, top - rho}, rho, 0);
  appendQuarter(points, {-outer + rho, top - rho}, rho, 90);
  return polygonProfile(std::move(points));
}

std::vector<ValidationIssue> FurnitureHandle::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  const double m3 = profile.recommendedWall().value;
  const Millimeters hole(holeDiameter());
  if (thickness.value < holeDiameter() + 2 * m3) {
    issues.push_back({"thickness", "Poignée trop mince pour le trou de fixation.", Severity::blocking});
  } else if (holeLeavesNoWallBetweenFlats(thickness, hole, profile)) {
    issues.push_back({"thickness", "Poignée percée par le trou compensé.", Severity::blocking});
  }
  // Across the foot the hole is centred between its outer side and, below the bar, its inner one.
  if (holeLeavesNoWallBetweenFlats(Millimeters(footWidth()), hole, profile)) {
    issues.push_back({"gripThickness", "Pied percé par le trou compensé.", Severity::blocking});
  }
  if (holeSpacing.value - footWidth() < narrowestGrip) {
    issues.push_back({"holeSpacing", "Moins de 20 mm entre les pieds : la poignée se saisit mal.", Severity::warning});
  }
  if (gripThickness.value < m3) {
    issues.push_back({"gripThickness", "Barre plus fine que trois lignes de buse : fragile.", Severity::warning});
  }
  return issues;
}

LocalizedText FurnitureHandle::shortDescription(const Parameters& parameters) {
  return LocalizedText("Poignée de meuble, entraxe %@ mm", {formattedNumber(parameters.holeSpacing.value)});
}

std::optional<Millimeters> FurnitureHandle::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  return parameters.holeSpacing / 2;
}

std::vector<FunctionalDimension> FurnitureHandle::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double S = parameters.holeSpacing.value;
  const double T = parameters.thickness.value;
  const double mountingFace = -(parameters.gripClearance.value + parameters.gripThickness.value) / 2;
  const double d = parameters.holeDiameter();
  const double alongHole = mountingFace + parameters.holeDepth() / 2;
  return {
      FunctionalDimension({-S / 2, mountingFace, T / 2}, {S / 2, mountingFace, T / 2}, Axis::x, {View::top}, 1, false,
                          "holeSpacing", true, true, false, std::nullopt, std::nullopt),
      featureDimension({0, mountingFace, T}, {0, mountingFace + parameters.gripClearance.value, T}, Axis::y, View::top,
                       "gripClearance"),
      featureDimension({S / 2, alongHole, T / 2 - d / 2}, {S / 2, alongHole, T / 2 + d / 2}, Axis::z, View::sectionB,
                       "screwSize", Symbol::diameter),
  };
}

Solid FurnitureHandle::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // Overlapping feet would draw an outline that crosses itself.
  if (!(parameters.holeSpacing.value > parameters.footWidth())) {
    throw GeometryError::invalidParameter("holeSpacing", "fait se chevaucher les pieds de la poignée.");
  }
  const double S = parameters.holeSpacing.value;
  const double T = parameters.thickness.value;
  const double d = parameters.holeDiameter();
  const double mountingFace = -(parameters.gripClearance.value + parameters.gripThickness.value) / 2;
  const Solid handle = Solid::extrude(parameters.outline(), parameters.thickness);
  // Drawn upwards from 1 mm outside the face, then turned so that +z runs along +y into the foot.
  const Solid hole = compensatedHole(Millimeters(d), Millimeters(parameters.holeDepth() + 1), profile)
                         .rotated(Degrees(-90.0), Degrees(0.0), Degrees(0.0));
  const Solid drilled =
      handle.subtracting({hole.translated(-S / 2, mountingFace, T / 2), hole.translated(S / 2, mountingFace, T / 2)});
  // Below the holes the section stays the outline, so the bevel stays there too.
  return chamferingBottom(drilled, Millimeters(std::min(profile.edgeRadius.value, (T / 2 - d / 2) / 2)));
}

}  // namespace zelto
