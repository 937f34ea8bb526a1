#include "ZeltoTemplates/Fixings/CableGuide.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

namespace {

// The lips' tips stand 0.35 D from the middle: the slot is narrower than a cable.
constexpr double tipOffset = 0.35;

}  // namespace

ParameterSchema CableGuide::schema() {
  std::unordered_set<ParameterValue> drilled;
  for (std::int64_t count = 1; count <= mostScrewHoles; ++count) {
    drilled.insert(ParameterValue::integer(count));
  }
  return ParameterSchema({
      ParameterField("cableDiameter", "Diamètre du câble", "Diamètre du plus gros câble, mesuré.",
                     Kind::length({2, 20}, 0.5, 6), "Câbles"),
      ParameterField("cables", "Nombre de câbles", "Câbles côte à côte dans la goulotte.",
                     Kind::integer({1, mostCables}, 3), "Câbles"),
      ParameterField("length", "Longueur", "Longueur de la goulotte.", Kind::length({10, 200}, 1, 40), "Goulotte"),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur du fond et des côtés.",
                     Kind::length({1.2, 5}, 0.1, 2), "Goulotte"),
      ParameterField("screwHoles", "Trous de fixation", "Trous de vis dans le fond ; 0 pour coller.",
                     Kind::integer({0, mostScrewHoles}, 2), "Fixation"),
      ParameterField("screwSize", "Vis", "Diamètre des vis de fixation.", Kind::choice(screwSizeOptions(), "M3"),
                     "Fixation", ParameterField::Visibility("screwHoles", std::move(drilled))),
  });
}

std::vector<CableGuide::Parameters> CableGuide::examples() {
  return {
      {6, 3, 40, 2, 2, MetricSize::m3},
      {4, 1, 20, 1.6, 1, MetricSize::m3},
      {8, 5, 100, 2.4, 3, MetricSize::m4},
      {5, 2, 30, 2, 0, MetricSize::m3},
  };
}

Millimeters CableGuide::Parameters::holeDiameter() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium);
}

Millimeters CableGuide::Parameters::innerWidth() const { return static_cast<double>(cables) * cableDiameter + 1; }

Millimeters CableGuide::Parameters::outerWidth() const { return innerWidth() + 2 * wallThickness; }

Millimeters CableGuide::Parameters::height() const {
  // The lips' undersides climb at 45° from the inner walls to the tips.
  const Millimeters lipRun = (innerWidth() - 2 * tipOffset * cableDiameter) / 2;
  return 2 * wallThickness + cableDiameter + 1 + lipRun;
}

std::vector<ValidationIssue> CableGuide::Parameters::validationIssues(const PrintProfile& profile) const {
  // Three hole diameters per hole along the duct.
  if (screwHoles >= 1 && length < 3 * holeDiameter() * static_cast<double>(screwHoles)) {
    return {{"length", "Goulotte trop courte pour ses trous de vis.", ValidationIssue::Severity::blocking}};
  }
  // Across the floor, from side to side; along it, 1.5 hole diameters from the ends (one hole sits
  // in the middle).
  if (screwHoles >= 1 && holeLeavesNoWallBetweenFlats(outerWidth(), holeDiameter(), profile)) {
    return {{"screwSize", "Fond percé par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  const Millimeters endRoom = screwHoles == 1 ? length / 2 : 1.5 * holeDiameter();
  if (screwHoles >= 1 && holeReachesSide(endRoom, holeDiameter(), profile)) {
    return {{"length", "Goulotte percée par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  if (wallThickness < profile.minimumWall()) {
    return {{"wallThickness", "Paroi plus fine que deux lignes de buse.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText CableGuide::shortDescription(const Parameters& parameters) {
  return LocalizedText("Guide pour %lld câbles de %@ mm",
                       {std::to_string(parameters.cables), formattedNumber(parameters.cableDiameter.value)});
}

std::vector<FunctionalDimension> CableGuide::dimensions(const Parameters& parameters, const PrintProfile&) {
  const Millimeters tip = tipOffset * parameters.cableDiameter;
  const Millimeters front = -parameters.length / 2;
  const Millimeters top = parameters.height();
  return {FunctionalDimension(Vector3D{-tip, front, top}, Vector3D{tip, front, top}, FunctionalDimension::Axis::x,
                              {FunctionalDimension::View::front}, 1, false, std::nullopt, false, false, false,
                              std::nullopt, std::nullopt)};
}

Solid CableGuide::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The form offers these counts; others would ask for no channel, an unbounded one or holes
  // packed beyond the duct's ends.
  requireCount(parameters.cables, {1, mostCables}, "cables");
  requireCount(parameters.screwHoles, {0, mostScrewHoles}, "screwHoles");
  const Millimeters d = parameters.cableDiameter;
  const Millimeters w = parameters.wallThickness;
  const Millimeters inner = parameters.innerWidth() / 2;
  const Millimeters outer = parameters.outerWidth() / 2;
  const Millimeters top = parameters.height();
  const Millimeters tip = tipOffset * d;
  const Millimeters underLips = w + d + 1;
  const Millimeters zero(0);
  const Profile2D section = polygonProfile({{-outer, zero},
                                            {outer, zero},
                                            {outer, top},
                                            {tip, top},
                                            {tip, top - w},
                                            {inner, underLips},
                                            {inner, w},
                                            {-inner, w},
                                            {-inner, underLips},
                                            {-tip, top - w},
                                            {-tip, top},
                                            {-outer, top}})
                                .normalizedWinding();
  // The section's height becomes z; the extrusion runs along y, centred.
  Solid duct = Solid::extrude(section, parameters.length)
                   .rotated(Degrees(90.0), Degrees(0.0), Degrees(0.0))
                   .translated(0, parameters.length / 2, 0);
  if (parameters.screwHoles >= 1) {
    const Millimeters hole = parameters.holeDiameter();
    const Solid cutter = compensatedHole(hole, w + 2, profile);
    const Millimeters end = parameters.length / 2 - 1.5 * hole;
    std::vector<Solid> holes;
    for (const double y : spacedPositions(parameters.screwHoles, -end.value, end.value)) {
      holes.push_back(cutter.translated(0, y, 0));
    }
    duct = duct.subtracting(holes);
  }
  // Below the floor's top, the duct's first change of section.
  return chamferingBottom(duct, std::min(w / 2, profile.edgeRadius));
}

}  // namespace zelto
