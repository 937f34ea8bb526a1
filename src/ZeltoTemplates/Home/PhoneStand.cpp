#include "ZeltoTemplates/Home/PhoneStand.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;

// The groove is this much wider than the phone in its case.
constexpr double grooveAllowance = 1;
// Below this height the triangle under the back rest would be a sliver: the profile is filled.
constexpr double smallestTriangle = 2;
// Material kept on each side of the cable slot.
constexpr double slotMargin = 20;

double radians(Degrees angle) { return angle.value * std::numbers::pi / 180; }

}  // namespace

ParameterSchema PhoneStand::schema() {
  const char* standSection = "Support";
  const char* phoneSection = "Téléphone";
  const char* cableSection = "Câble";
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur du support.", Kind::length({40, 160}, 1, 70), standSection),
      ParameterField("angle", "Inclinaison", "Angle du dossier avec le plateau.", Kind::angle({50, 80}, 65),
                     standSection),
      ParameterField("height", "Hauteur", "Hauteur du haut du dossier.", Kind::length({40, 180}, 1, 90), standSection),
      ParameterField("phoneThickness", "Épaisseur du téléphone",
                     "Épaisseur du téléphone dans sa coque ; la rainure a 1 mm de plus.",
                     Kind::length({5, 20}, 0.5, 12), phoneSection),
      ParameterField("lipHeight", "Hauteur du rebord", "Hauteur du rebord avant au-dessus du fond de la rainure.",
                     Kind::length({3, 20}, 0.5, 8), phoneSection),
      ParameterField("thickness", "Épaisseur", "Épaisseur du plateau, du rebord, du dossier et de la jambe.",
                     Kind::length({2, 8}, 0.5, 4), standSection),
      ParameterField("slot", "Passage de câble",
                     "Fente dans le rebord et le fond de la rainure pour le câble de charge.", Kind::toggle(true),
                     cableSection),
      ParameterField("slotWidth", "Largeur de la fente", "Largeur du passage de câble.", Kind::length({8, 20}, 0.5, 12),
                     cableSection, ParameterField::Visibility::enabled("slot")),
  });
}

std::vector<PhoneStand::Parameters> PhoneStand::examples() {
  return {
      {70, 65, 90, 12, 8, 4, true, 12},
      {120, 70, 140, 14, 12, 5, false, 12},
      {50, 60, 60, 10, 6, 3, true, 10},
  };
}

PhoneStand::Parameters::Measures PhoneStand::Parameters::measures() const {
  const double t = thickness.value;
  const double alpha = radians(angle);
  const double y1 = t;
  const double y2 = y1 + phoneThickness.value + grooveAllowance;
  const double yf = y2 + (height.value - t) / std::tan(alpha);
  return {y1, y2, yf, yf + t / std::sin(alpha)};
}

bool PhoneStand::Parameters::hasOpenTriangle() const {
  const double t = thickness.value;
  return height.value - t - t * std::tan(radians(angle)) >= smallestTriangle;
}

std::vector<ValidationIssue> PhoneStand::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (slot && width.value < slotWidth.value + slotMargin) {
    issues.push_back({"slotWidth", "Fente trop large pour la largeur du support.", Severity::blocking});
  }
  if (thickness < profile.recommendedWall()) {
    issues.push_back({"thickness", "Parois plus fines que trois lignes de buse : support fragile.", Severity::warning});
  }
  return issues;
}

LocalizedText PhoneStand::shortDescription(const Parameters& parameters) {
  return LocalizedText("Support de téléphone de %@ mm à %@°",
                       {formattedNumber(parameters.width.value), localizedDecimalText(parameters.angle.value, 0)});
}

std::optional<Millimeters> PhoneStand::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  if (!parameters.slot) {
    return Millimeters(0);
  }
  return Millimeters(-(parameters.width.value + parameters.slotWidth.value) / 4);
}

std::vector<FunctionalDimension> PhoneStand::dimensions(const Parameters& parameters, const PrintProfile& profile) {
  const Parameters::Measures m = parameters.measures();
  const double x = sectionPlane(parameters, profile)->value;
  const double t = parameters.thickness.value;
  const double L = parameters.lipHeight.value;
  const double shift = -m.depth / 2;
  return {
      featureDimension({x, m.grooveFront + shift, t}, {x, m.grooveBack + shift, t}, Axis::y, View::sectionB,
                       "phoneThickness"),
      featureDimension({x, m.grooveFront / 2 + shift, t}, {x, m.grooveFront / 2 + shift, t + L}, Axis::z,
                       View::sectionB, "lipHeight"),
      featureDimension({x, m.depth + shift, 0}, {x, m.depth + shift, parameters.height.value}, Axis::z, View::sectionB,
                       "height"),
  };
}

Solid PhoneStand::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Parameters::Measures m = parameters.measures();
  const double t = parameters.thickness.value;
  const double L = parameters.lipHeight.value;
  const double H = parameters.height.value;
  const double alpha = radians(parameters.angle);
  // Drawn with the depth along x and the height along y, then stood up: x becomes y and y becomes z.
  Profile2D side = polygonProfile({{0, 0},
                                   {m.depth, 0},
                                   {m.depth, H},
                                   {m.restTop, H},
                                   {m.grooveBack, t},
                                   {m.grooveFront, t},
                                   {m.grooveFront, t + L},
                                   {0, t + L}});
  if (parameters.hasOpenTriangle()) {
    side = side.addingHoles({polygonProfile(
        {{m.grooveBack + t / std::sin(alpha), t}, {m.depth - t, t}, {m.depth - t, H - t * std::tan(alpha)}})});
  }
  const double width = parameters.width.value;
  Solid stand =
      turnedExtrusion(side.normalizedWinding(), Millimeters(width), Degrees(90.0), Degrees(0.0), Degrees(90.0))
          .translated(-width / 2, -m.depth / 2, 0);
  if (parameters.slot) {
    // Open down to the desk through the lip and the groove floor, 1 mm short of the back rest.
    const double s = parameters.slotWidth.value;
    const Solid slot = Solid::box(Millimeters(s), Millimeters(m.grooveBack), Millimeters(t + L + 2))
                           .translated(0, m.grooveBack / 2 - 1 - m.depth / 2, -1);
    stand = stand.subtracting(slot);
  }
  return chamferingBottom(stand, std::min(profile.edgeRadius, Millimeters(t / 3)));
}

}  // namespace zelto
