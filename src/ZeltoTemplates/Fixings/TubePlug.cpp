#include "ZeltoTemplates/Fixings/TubePlug.hpp"

#include <algorithm>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema TubePlug::schema() {
  return ParameterSchema({
      ParameterField("shape", "Forme", "Section du tube.",
                     Kind::choice({{"round", "Ronde"}, {"square", "Carrée"}}, "round"), "Tube"),
      ParameterField("innerSize", "Intérieur du tube", "Diamètre ou côté intérieur du tube, mesuré.",
                     Kind::length({5, 80}, 0.1, 20), "Tube"),
      ParameterField("insertDepth", "Profondeur d'insertion", "Longueur de l'embout qui entre dans le tube.",
                     Kind::length({3, 40}, 0.5, 10), "Tube"),
      ParameterField("capSize", "Taille de la collerette", "Diamètre ou côté de la partie qui reste dehors.",
                     Kind::length({6, 100}, 0.5, 25), "Collerette"),
      ParameterField("capThickness", "Épaisseur de la collerette", "Épaisseur de la partie qui reste dehors.",
                     Kind::length({1, 10}, 0.5, 3), "Collerette"),
      ParameterField("hollow", "Embout creux", "Évide l'embout pour économiser la matière.", Kind::toggle(true),
                     "Collerette"),
  });
}

std::vector<TubePlug::Parameters> TubePlug::examples() {
  return {
      {Shape::round, 20, 10, 25, 3, true}, {Shape::square, 26, 12, 30, 3, true}, {Shape::round, 8, 6, 12, 2, false}};
}

std::vector<ValidationIssue> TubePlug::Parameters::validationIssues(const PrintProfile&) const {
  // Written so that a size that is not a number is blocked too.
  if (!(capSize > innerSize)) {
    return {{"capSize", "La collerette doit dépasser du tube.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText TubePlug::shortDescription(const Parameters& parameters) {
  return LocalizedText(parameters.shape == Shape::round ? "Bouchon rond de %@ mm" : "Bouchon carré de %@ mm",
                       {formattedNumber(parameters.innerSize.value)});
}

namespace {

Solid prism(TubeSection shape, Millimeters size, Millimeters height, Millimeters bottom) {
  return Solid::extrude(tubeSectionOutline(shape, size), height).translated(0, 0, bottom);
}

}  // namespace

Solid TubePlug::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters collarTop = parameters.capThickness;
  const Solid collar = prism(parameters.shape, parameters.capSize, collarTop, Millimeters(0));
  // The whole clearance comes off the insert's width, half of it on each flank.
  const Millimeters insertSize = parameters.innerSize - profile.fitClearance;
  Solid insert = prism(parameters.shape, insertSize, parameters.insertDepth, collarTop);
  const Millimeters wall = profile.recommendedWall();
  if (parameters.hollow && 4 * wall < insertSize) {
    // Open at the free end, with a floor of one wall above the collar.
    insert = insert.subtracting(
        prism(parameters.shape, insertSize - 2 * wall, parameters.insertDepth + Millimeters(1), collarTop + wall));
  }
  const Solid plug = collar.union_(insert);
  // A third of the collar keeps the bevel below its top, where the section narrows to the insert.
  return chamferingBottom(plug, std::min(parameters.capThickness / 3, profile.edgeRadius));
}

}  // namespace zelto
