#include "ZeltoTemplates/Fixings/Spacer.hpp"

#include <algorithm>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

std::string_view rawValue(Spacer::Shape shape) {
  switch (shape) {
    case Spacer::Shape::round:
      return "round";
    case Spacer::Shape::square:
      return "square";
    case Spacer::Shape::hexagon:
      return "hexagon";
  }
  return "round";
}

ParameterSchema Spacer::schema() {
  return ParameterSchema({
      ParameterField("shape", "Forme", "Section de l'entretoise.",
                     Kind::choice({{"round", "Ronde"}, {"square", "Carrée"}, {"hexagon", "Hexagonale"}}, "round"),
                     "Forme"),
      ParameterField("outerSize", "Taille extérieure", "Diamètre, côté ou cote sur plats selon la forme.",
                     Kind::length({3, 60}, 0.5, 8), "Forme"),
      ParameterField("height", "Hauteur", "Longueur de l'entretoise.", Kind::length({0.5, 150}, 0.5, 10), "Forme"),
      ParameterField("screwSize", "Vis", "Diamètre de la vis qui traverse l'entretoise.",
                     Kind::choice(screwSizeOptions(), "M3"), "Vis"),
      ParameterField("clearanceSeries", "Jeu de passage",
                     "Série de trou de passage de l'ISO 273 : fin, moyen ou large.",
                     Kind::choice({{"fine", "Fin"}, {"medium", "Moyen"}, {"coarse", "Large"}}, "medium"), "Vis"),
  });
}

std::vector<Spacer::Parameters> Spacer::examples() {
  return {
      {Shape::round, 8, 10, MetricSize::m3, ClearanceSeries::medium},
      {Shape::hexagon, 7, 6, MetricSize::m4, ClearanceSeries::medium},
      {Shape::square, 16, 2, MetricSize::m8, ClearanceSeries::coarse},
      {Shape::round, 5, 25, MetricSize::m2, ClearanceSeries::fine},
  };
}

Millimeters Spacer::Parameters::holeDiameter() const {
  return ReferenceTables::clearanceHole(screwSize, clearanceSeries);
}

std::vector<ValidationIssue> Spacer::Parameters::validationIssues(const PrintProfile& profile) const {
  // Two nozzle lines on each side of the nominal hole, whatever the section.
  if (outerSize - holeDiameter() < 2 * profile.minimumWall()) {
    return {
        {"outerSize", "Paroi autour du trou plus fine que deux lignes de buse.", ValidationIssue::Severity::blocking}};
  }
  // Then the hole as printed, out to the corners of a polyhole, against the body's flats.
  const bool pierced = shape == Shape::round ? holeLeavesNoWall(outerSize, holeDiameter(), profile)
                                             : holeLeavesNoWallBetweenFlats(outerSize, holeDiameter(), profile);
  if (pierced) {
    return {{"outerSize", "Paroi percée par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText Spacer::shortDescription(const Parameters& parameters) {
  return LocalizedText("Entretoise %@ de %@ mm",
                       {std::string(rawValue(parameters.screwSize)), formattedNumber(parameters.height.value)});
}

namespace {

Solid spacerBody(Spacer::Shape shape, Millimeters size, Millimeters height) {
  switch (shape) {
    case Spacer::Shape::square:
      return Solid::box(size, size, height);
    case Spacer::Shape::hexagon:
      return Solid::hexagonalPrism(size, height);
    case Spacer::Shape::round:
      break;
  }
  return Solid::cylinder(size / 2, height, Tessellation::standard);
}

}  // namespace

Solid Spacer::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters hole = parameters.holeDiameter();
  const Solid body = spacerBody(parameters.shape, parameters.outerSize, parameters.height);
  const Solid spacer = body.subtracting(compensatedHole(hole, parameters.height + 2, profile));
  // A quarter of the thinnest wall as printed (from a flat to the corners of a polyhole): bevelled
  // from both of its edges by half the nominal wall, the end face would vanish.
  const Millimeters wall = parameters.outerSize / 2 - holeReach(hole, profile);
  return chamferingBottom(spacer, std::min({parameters.height / 2, wall * 0.25, profile.edgeRadius}));
}

}  // namespace zelto
