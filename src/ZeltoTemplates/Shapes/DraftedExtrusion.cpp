#include "ZeltoTemplates/Shapes/DraftedExtrusion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using Visibility = ParameterField::Visibility;
using DraftedProfile = DraftedExtrusion::Profile;

std::string_view rawValue(DraftedProfile profile) {
  switch (profile) {
    case DraftedProfile::roundedRectangle:
      return "roundedRectangle";
    case DraftedProfile::circle:
      return "circle";
  }
  return "roundedRectangle";
}

namespace {

Visibility shownFor(DraftedProfile profile) {
  return Visibility("profile", {ParameterValue::choice(std::string(rawValue(profile)))});
}

}  // namespace

ParameterSchema DraftedExtrusion::schema() {
  return ParameterSchema({
      ParameterField(
          "profile", "Profil", "Forme de la base.",
          Kind::choice({{"roundedRectangle", "Rectangle arrondi"}, {"circle", "Cercle"}}, "roundedRectangle"),
          "Profil"),
      ParameterField("width", "Largeur", "Dimension selon X.", Kind::length({2, 250}, 0.5, 50), "Profil",
                     shownFor(DraftedProfile::roundedRectangle)),
      ParameterField("depth", "Profondeur", "Dimension selon Y.", Kind::length({2, 250}, 0.5, 30), "Profil",
                     shownFor(DraftedProfile::roundedRectangle)),
      ParameterField("cornerRadius", "Rayon des coins", "Arrondi des quatre coins du rectangle.",
                     Kind::length({0.5, 50}, 0.5, 8), "Profil", shownFor(DraftedProfile::roundedRectangle)),
      ParameterField("diameter", "Diamètre", "Diamètre de la base.", Kind::length({2, 250}, 0.5, 40), "Profil",
                     shownFor(DraftedProfile::circle)),
      ParameterField("height", "Hauteur d'extrusion", "Épaisseur ou hauteur de la pièce.",
                     Kind::length({0.5, 200}, 0.5, 20), "Dépouille"),
      ParameterField("draftAngle", "Angle de dépouille", "Inclinaison de chaque paroi vers l'intérieur, en montant.",
                     Kind::angle({0, 30}, 10), "Dépouille"),
  });
}

std::vector<DraftedExtrusion::Parameters> DraftedExtrusion::examples() {
  return {{DraftedProfile::roundedRectangle, 50, 30, 8, 40, 20, 10},
          {DraftedProfile::circle, 50, 30, 8, 60, 30, 15},
          {DraftedProfile::roundedRectangle, 80, 80, 15, 40, 10, 20},
          {DraftedProfile::circle, 50, 30, 8, 25, 40, 5}};
}

std::vector<ValidationIssue> DraftedExtrusion::Parameters::validationIssues(const PrintProfile&) const {
  // How far each wall moves inward between the base and the top.
  const Millimeters inset = height * std::tan(draftAngle.value * std::numbers::pi / 180);
  if (profile == DraftedProfile::circle) {
    if (!(2 * inset < diameter)) {
      return {{"draftAngle", "Dépouille qui referme la pièce avant le sommet.", ValidationIssue::Severity::blocking}};
    }
    return {};
  }
  if (std::min(width, depth) < 2 * cornerRadius) {
    return {
        {"cornerRadius", "Rayon plus grand que la moitié du plus petit côté.", ValidationIssue::Severity::blocking}};
  }
  if (inset >= cornerRadius) {
    return {{"draftAngle", "Dépouille plus forte que l'arrondi des coins : augmentez le rayon.",
             ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText DraftedExtrusion::shortDescription(const Parameters& parameters) {
  const std::string angle = formattedNumber(parameters.draftAngle.value);
  if (parameters.profile == DraftedProfile::circle) {
    return LocalizedText("Cylindre Ø %@ mm, dépouille %@°", {formattedNumber(parameters.diameter.value), angle});
  }
  return LocalizedText("Pavé %@ × %@ mm, dépouille %@°",
                       {formattedNumber(parameters.width.value), formattedNumber(parameters.depth.value), angle});
}

Solid DraftedExtrusion::makeSolid(const Parameters& parameters, const PrintProfile&) {
  Profile2D base;
  if (parameters.profile == DraftedProfile::circle) {
    const Millimeters radius = parameters.diameter * 0.5;
    base = Profile2D::regularPolygon(Tessellation::standard.segmentsForRadius(radius), radius, Degrees(0));
  } else {
    base = Profile2D::roundedRectangle(parameters.width, parameters.depth, parameters.cornerRadius,
                                       Tessellation::standard);
  }
  return Solid::draftedExtrude(base, parameters.height, parameters.draftAngle);
}

}  // namespace zelto
