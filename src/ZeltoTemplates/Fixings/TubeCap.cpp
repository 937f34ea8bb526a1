#include "ZeltoTemplates/Fixings/TubeCap.hpp"

#include <algorithm>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema TubeCap::schema() {
  return ParameterSchema({
      ParameterField("shape", "Forme", "Section de la pièce à coiffer.",
                     Kind::choice({{"round", "Ronde"}, {"square", "Carrée"}}, "round"), "Pièce coiffée"),
      ParameterField("coveredSize", "Taille coiffée", "Diamètre ou côté extérieur de la pièce à coiffer, mesuré.",
                     Kind::length({2, 100}, 0.1, 20), "Pièce coiffée"),
      ParameterField("depth", "Profondeur", "Longueur de pièce qui entre dans le capuchon.",
                     Kind::length({2, 60}, 0.5, 12), "Pièce coiffée"),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur de la jupe du capuchon.",
                     Kind::length({0.8, 5}, 0.1, 2), "Capuchon"),
      ParameterField("topThickness", "Épaisseur du dessus", "Épaisseur du fond du capuchon.",
                     Kind::length({0.8, 10}, 0.1, 2), "Capuchon"),
  });
}

std::vector<TubeCap::Parameters> TubeCap::examples() {
  return {{Shape::round, 20, 12, 2, 2},
          {Shape::square, 25, 15, 2, 3},
          {Shape::round, 8, 10, 1.6, 1.6},
          {Shape::round, 40, 20, 2.4, 5}};
}

Millimeters TubeCap::Parameters::bore(const PrintProfile& profile) const {
  return coveredSize + 2 * profile.fitClearance;
}

Millimeters TubeCap::Parameters::height() const { return depth + topThickness; }

std::vector<ValidationIssue> TubeCap::Parameters::validationIssues(const PrintProfile& profile) const {
  if (wallThickness < profile.minimumWall()) {
    return {{"wallThickness", "Paroi plus fine que deux lignes de buse.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText TubeCap::shortDescription(const Parameters& parameters) {
  return LocalizedText(parameters.shape == Shape::round ? "Capuchon rond pour Ø %@ mm" : "Capuchon carré pour %@ mm",
                       {formattedNumber(parameters.coveredSize.value)});
}

std::vector<FunctionalDimension> TubeCap::dimensions(const Parameters& parameters, const PrintProfile& profile) {
  using Dimension = FunctionalDimension;
  const Millimeters r = parameters.bore(profile) / 2;
  const Millimeters top = parameters.height();
  const std::optional<Dimension::Symbol> boreSymbol =
      parameters.shape == Shape::round ? std::optional(Dimension::Symbol::diameter) : std::nullopt;
  return {
      Dimension(Vector3D{-r, 0, top}, Vector3D{r, 0, top}, Dimension::Axis::x, {Dimension::View::top}, 1, false,
                std::nullopt, false, false, false, boreSymbol, std::nullopt),
      Dimension(Vector3D{0, 0, 0}, Vector3D{0, 0, parameters.topThickness}, Dimension::Axis::z,
                {Dimension::View::sectionB}, 1, false, "topThickness", false, false, false, std::nullopt, std::nullopt),
  };
}

std::optional<Millimeters> TubeCap::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

Solid TubeCap::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters bore = parameters.bore(profile);
  const Millimeters outer = bore + 2 * parameters.wallThickness;
  const Millimeters height = parameters.height();
  const Solid body = Solid::extrude(tubeSectionOutline(parameters.shape, outer), height);
  const Solid hole = Solid::extrude(tubeSectionOutline(parameters.shape, bore), parameters.depth + Millimeters(1))
                         .translated(0, 0, parameters.topThickness);
  const Solid cap = body.subtracting(hole);
  // Half the closed end keeps the bevel below the bore's floor, where the section becomes a ring.
  return chamferingBottom(
      cap, std::min({height / 3, parameters.wallThickness / 2, parameters.topThickness / 2, profile.edgeRadius}));
}

}  // namespace zelto
