#include "ZeltoTemplates/Fixings/WallHook.hpp"

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

namespace {

constexpr std::int64_t mostHoles = 3;

}  // namespace

ParameterSchema WallHook::schema() {
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur du crochet.", Kind::length({8, 40}, 1, 15), "Dimensions"),
      ParameterField("reach", "Avancée", "Distance entre le mur et l'ergot.", Kind::length({10, 100}, 1, 30),
                     "Dimensions"),
      ParameterField("tipHeight", "Hauteur de l'ergot", "Hauteur du bout relevé qui retient l'objet.",
                     Kind::length({5, 60}, 1, 15), "Dimensions"),
      ParameterField("plateHeight", "Hauteur de la platine", "Hauteur de la partie vissée au mur.",
                     Kind::length({30, 150}, 1, 60), "Dimensions"),
      ParameterField("thickness", "Épaisseur", "Épaisseur de la platine et du bras.", Kind::length({3, 10}, 0.5, 5),
                     "Dimensions"),
      ParameterField("holes", "Trous de fixation", "Nombre de trous dans la platine.", Kind::integer({1, mostHoles}, 2),
                     "Fixation"),
      ParameterField("screwSize", "Vis", "Diamètre des vis de fixation.", Kind::choice(screwSizeOptions(), "M4"),
                     "Fixation"),
  });
}

std::vector<WallHook::Parameters> WallHook::examples() {
  return {{15, 30, 15, 60, 5, 2, MetricSize::m4},
          {25, 60, 25, 90, 7, 3, MetricSize::m5},
          {10, 15, 8, 35, 4, 1, MetricSize::m3}};
}

Millimeters WallHook::Parameters::screwClearance() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium);
}

std::vector<double> WallHook::Parameters::holeHeights(const PrintProfile& profile) const {
  const Millimeters halfHole = screwClearance() / 2;
  const Millimeters wall = profile.recommendedWall();
  const double top = (plateHeight - halfHole - wall).value;
  const double bottom = (thickness + 2 * wall + halfHole).value;
  // A single hole sits at the top, where it holds best against the hung weight's pull.
  return spacedPositions(holes, holes == 1 ? top : bottom, top);
}

std::vector<ValidationIssue> WallHook::Parameters::validationIssues(const PrintProfile& profile) const {
  const Millimeters room = screwClearance() + 2 * profile.minimumWall();
  std::vector<ValidationIssue> issues;
  if (width < room) {
    issues.push_back({"width", "Crochet trop étroit pour le trou de vis.", ValidationIssue::Severity::blocking});
  } else if (holeLeavesNoWallBetweenFlats(width, screwClearance(), profile)) {
    issues.push_back({"width", "Crochet percé par le trou compensé.", ValidationIssue::Severity::blocking});
  }
  if (plateHeight < profile.recommendedWall() + thickness + static_cast<double>(holes) * room) {
    issues.push_back(
        {"plateHeight", "Platine trop basse pour ce nombre de trous.", ValidationIssue::Severity::blocking});
  } else if (holes >= 1 && holes <= mostHoles &&
             holeReachesSide(plateHeight - Millimeters(holeHeights(profile).back()), screwClearance(), profile)) {
    // The top hole, from which the hook hangs, opening through the plate's top edge.
    issues.push_back({"plateHeight", "Platine percée par le trou compensé.", ValidationIssue::Severity::blocking});
  }
  if (reach < 3 * thickness) {
    issues.push_back({"reach", "Bras trop court pour l'épaisseur choisie.", ValidationIssue::Severity::blocking});
  }
  return issues;
}

LocalizedText WallHook::shortDescription(const Parameters& parameters) {
  return LocalizedText("Crochet mural de %@ mm", {formattedNumber(parameters.reach.value)});
}

Solid WallHook::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The count drives the loop below: outside the form's range it is refused before any work.
  requireCount(parameters.holes, {1, mostHoles}, "holes");
  const double w = parameters.width.value;
  const double r = parameters.reach.value;
  const double tip = parameters.tipHeight.value;
  const double plate = parameters.plateHeight.value;
  const double t = parameters.thickness.value;
  // Across from the wall, then up: plate, arm along the bottom, tip at the arm's end.
  const Profile2D side =
      polygonProfile({{0, 0}, {r, 0}, {r, tip}, {r - t, tip}, {r - t, t}, {t, t}, {t, plate}, {0, plate}});
  Solid hook = Solid::extrude(side, Millimeters(w)).rotated(90, 0, 0).translated(0, w / 2, 0);
  // Every hole is the same cutter, through the plate along x, from 1 mm behind the wall.
  const Solid hole = compensatedHole(parameters.screwClearance(), Millimeters(t + 2), profile).rotated(0, 90, 0);
  for (const double height : parameters.holeHeights(profile)) {
    hook = hook.subtracting(hole.translated(0, 0, height));
  }
  return hook;
}

}  // namespace zelto
