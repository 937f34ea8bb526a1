#include "ZeltoTemplates/Shapes/ProfileRevolution.hpp"

#include <cmath>
#include <numbers>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using Visibility = ParameterField::Visibility;
using View = FunctionalDimension::View;
using TurnedProfile = ProfileRevolution::Profile;

std::string_view rawValue(TurnedProfile profile) {
  switch (profile) {
    case TurnedProfile::rectangle:
      return "rectangle";
    case TurnedProfile::halfRound:
      return "halfRound";
    case TurnedProfile::circle:
      return "circle";
  }
  return "rectangle";
}

// The form shows the section before where it turns, unlike the record.
ParameterSchema ProfileRevolution::schema() {
  return ParameterSchema({
      ParameterField(
          "profile", "Profil", "Forme de la section tournée.",
          Kind::choice({{"rectangle", "Rectangle"}, {"halfRound", "Demi-rond"}, {"circle", "Cercle"}}, "rectangle"),
          "Profil"),
      ParameterField("sectionWidth", "Largeur de la section",
                     "Épaisseur radiale de la section, ou son diamètre pour un cercle.", Kind::length({1, 100}, 0.5, 5),
                     "Profil"),
      ParameterField("sectionHeight", "Hauteur de la section", "Hauteur de la pièce.", Kind::length({1, 200}, 0.5, 10),
                     "Profil",
                     Visibility("profile", {ParameterValue::choice("rectangle"), ParameterValue::choice("halfRound")})),
      ParameterField("axisDistance", "Distance à l'axe",
                     "Rayon intérieur : de l'axe de rotation au bord de la section.", Kind::length({0, 150}, 0.5, 20),
                     "Révolution"),
      ParameterField("angle", "Angle de révolution", "360° pour un tour complet.", Kind::angle({10, 360}, 180),
                     "Révolution"),
  });
}

std::vector<ProfileRevolution::Parameters> ProfileRevolution::examples() {
  return {{TurnedProfile::rectangle, 20, 5, 10, 180},
          {TurnedProfile::circle, 15, 6, 6, 360},
          {TurnedProfile::halfRound, 30, 8, 6, 90},
          {TurnedProfile::rectangle, 0, 40, 5, 120}};
}

std::vector<ValidationIssue> ProfileRevolution::Parameters::validationIssues(const PrintProfile&) const {
  // Lower than half its width, a half-round has no room for its arc above the bed.
  if (profile == TurnedProfile::halfRound && 2 * sectionHeight < sectionWidth) {
    return {
        {"sectionHeight", "Section demi-ronde moins haute que sa demi-largeur.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText ProfileRevolution::shortDescription(const Parameters& parameters) {
  const std::string outerDiameter = formattedNumber((2 * (parameters.axisDistance + parameters.sectionWidth)).value);
  if (parameters.angle >= Degrees(360)) {
    return LocalizedText("Révolution complète Ø %@ mm", {outerDiameter});
  }
  return LocalizedText("Arc de %@° Ø %@ mm", {localizedDecimalText(parameters.angle.value, 0), outerDiameter});
}

std::vector<FunctionalDimension> ProfileRevolution::dimensions(const Parameters& parameters, const PrintProfile&) {
  const Millimeters a = parameters.axisDistance;
  const Millimeters top =
      parameters.profile == TurnedProfile::circle ? parameters.sectionWidth : parameters.sectionHeight;
  return {FunctionalDimension(Vector3D{a, 0, top}, Vector3D{a + parameters.sectionWidth, 0, top},
                              FunctionalDimension::Axis::x, {View::top}, 1, false, "sectionWidth", false, false, false,
                              std::nullopt, std::nullopt)};
}

namespace {

// The section with x the distance from the axis and y the height, counter-clockwise.
Profile2D section(const ProfileRevolution::Parameters& parameters) {
  const Millimeters a = parameters.axisDistance;
  const Millimeters w = parameters.sectionWidth;
  const Millimeters h = parameters.sectionHeight;
  const Millimeters r = w * 0.5;
  switch (parameters.profile) {
    case TurnedProfile::rectangle:
      return Profile2D(Profile2D::Contour{{a, 0}, {a + w, 0}, {a + w, h}, {a, h}});
    case TurnedProfile::halfRound: {
      // Straight flanks under a half-round top; without room for flanks the arc closes on its chord.
      Profile2D::Contour points;
      if (h - r > Millimeters::zero) {
        points = {{a, 0}, {a + w, 0}};
      }
      for (int i = 0; i <= 16; ++i) {
        const double t = i * std::numbers::pi * 0.0625;
        points.push_back({a + r + r * std::cos(t), h - r + r * std::sin(t)});
      }
      return Profile2D(std::move(points));
    }
    case TurnedProfile::circle:
      break;
  }
  return Profile2D::regularPolygon(Tessellation::standard.segmentsForRadius(r), r, Degrees(0)).translated(a + r, r);
}

}  // namespace

Solid ProfileRevolution::makeSolid(const Parameters& parameters, const PrintProfile&) {
  return Solid::revolve(section(parameters), parameters.angle, Tessellation::standard);
}

}  // namespace zelto
