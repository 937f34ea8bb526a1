#include "ZeltoTemplates/Fixings/Washer.hpp"

#include <algorithm>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema Washer::schema() {
  return ParameterSchema({
      ParameterField("screwSize", "Vis", "Diamètre de la vis ; fixe les diamètres de la rondelle.",
                     Kind::choice(screwSizeOptions(), "M4"), "Rondelle"),
      ParameterField("standardThickness", "Épaisseur de la norme",
                     "Épaisseur nominale de l'ISO 7089 ; sinon, l'épaisseur choisie.", Kind::toggle(true), "Rondelle"),
      ParameterField("thickness", "Épaisseur", "Épaisseur de la rondelle.", Kind::length({0.4, 10}, 0.1, 1.6),
                     "Rondelle", ParameterField::Visibility("standardThickness", {ParameterValue::toggle(false)})),
  });
}

std::vector<Washer::Parameters> Washer::examples() {
  return {
      {MetricSize::m4, true, 1.6}, {MetricSize::m8, true, 1.6}, {MetricSize::m3, false, 2}, {MetricSize::m6, false, 4}};
}

Millimeters Washer::Parameters::effectiveThickness() const {
  return standardThickness ? ReferenceTables::plainWasher(screwSize).thickness() : thickness;
}

std::vector<ValidationIssue> Washer::Parameters::validationIssues(const PrintProfile& profile) const {
  // The standard's hole, widened by the profile, may leave nothing of the ring.
  const PlainWasher measures = ReferenceTables::plainWasher(screwSize);
  if (holeLeavesNoWall(measures.outerDiameter(), measures.innerDiameter(), profile)) {
    return {{"screwSize", "Rondelle percée par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  if (effectiveThickness() < 2 * profile.layerHeight) {
    // On the field that set the thickness.
    return {{standardThickness ? "screwSize" : "thickness",
             "Rondelle plus fine que deux couches : choisissez une épaisseur.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText Washer::shortDescription(const Parameters& parameters) {
  return LocalizedText("Rondelle %@, %@ mm d'épaisseur", {std::string(rawValue(parameters.screwSize)),
                                                          formattedNumber(parameters.effectiveThickness().value)});
}

std::vector<FunctionalDimension> Washer::dimensions(const Parameters& parameters, const PrintProfile&) {
  const Millimeters radius = ReferenceTables::plainWasher(parameters.screwSize).innerDiameter() / 2;
  const Millimeters top = parameters.effectiveThickness();
  return {FunctionalDimension(Vector3D{-radius, 0, top}, Vector3D{radius, 0, top}, FunctionalDimension::Axis::x,
                              {FunctionalDimension::View::top}, 1, false, std::nullopt, false, false, false,
                              FunctionalDimension::Symbol::diameter, std::nullopt)};
}

Solid Washer::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const PlainWasher measures = ReferenceTables::plainWasher(parameters.screwSize);
  const Millimeters thickness = parameters.effectiveThickness();
  const Solid disc = Solid::cylinder(measures.outerDiameter() / 2, thickness, Tessellation::standard);
  const Solid washer = disc.subtracting(compensatedHole(measures.innerDiameter(), thickness + 2, profile));
  // A quarter of the ring as printed, out to the corners of a polyhole: bevelled from both of its
  // edges by half the width, the ring would have nothing left to stand on.
  const Millimeters width = measures.outerDiameter() / 2 - holeReach(measures.innerDiameter(), profile);
  return chamferingBottom(washer, std::min({thickness / 3, width * 0.25, profile.edgeRadius}));
}

}  // namespace zelto
