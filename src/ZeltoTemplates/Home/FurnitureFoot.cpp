#include "ZeltoTemplates/Home/FurnitureFoot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/ScrewHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Building/SectionOutline.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
using Severity = ValidationIssue::Severity;

// The square's corners keep this radius on the floor face, where the foot meets the floor.
constexpr double floorCornerRadius = 4;
// The felt recess: its depth, and the rim it leaves round the floor face.
constexpr double feltDepth = 1.5;
constexpr double feltRim = 2;
// The head is sunk at least this far below the floor face.
constexpr double headCover = 2;

double nominal(MetricSize size) { return nominalDiameter(size).value; }

// From the axis to the nearest side of the floor face, the foot's narrowest section, where the
// counterbore opens: the flats of the circle's standard tessellation, or half the square's side or
// the hexagon's width across flats, each moved in by the taper.
double footFloorRoom(const FurnitureFoot::Parameters& parameters) {
  if (parameters.shape != FurnitureFoot::Shape::round) {
    return parameters.floorSize() / 2;
  }
  const Millimeters radius = parameters.diameter / 2;
  const auto sides = static_cast<double>(std::max<std::int64_t>(Tessellation::standard.segmentsForRadius(radius), 3));
  return radius.value * std::cos(std::numbers::pi / sides) -
         (parameters.diameter.value / 2 - parameters.floorSize() / 2);
}

}  // namespace

std::string_view rawValue(FurnitureFoot::Shape shape) {
  switch (shape) {
    case FurnitureFoot::Shape::square:
      return "square";
    case FurnitureFoot::Shape::hexagon:
      return "hexagon";
    case FurnitureFoot::Shape::round:
      break;
  }
  return "round";
}

ParameterSchema FurnitureFoot::schema() {
  const char* footSection = "Pied";
  const char* screwSection = "Vis";
  return ParameterSchema({
      ParameterField("shape", "Forme", "Forme du pied vu de dessous.",
                     Kind::choice({{"round", "Ronde"}, {"square", "Carrée"}, {"hexagon", "Hexagonale"}}, "round"),
                     footSection),
      ParameterField("diameter", "Taille", "Diamètre, côté ou cote sur plats contre le meuble.",
                     Kind::length({15, 120}, 1, 40), footSection),
      ParameterField("height", "Hauteur", "Hauteur du pied.", Kind::length({5, 100}, 1, 25), footSection),
      ParameterField("taper", "Dépouille", "Inclinaison des flancs vers l'intérieur, du meuble vers le sol.",
                     Kind::angle({0, 30}, 10), footSection),
      ParameterField("screwSize", "Vis", "Diamètre de la vis qui fixe le pied.", Kind::choice(screwSizeOptions(), "M4"),
                     screwSection),
      ParameterField("countersunk", "Fraisage", "Fraisure pour vis à tête fraisée au fond du logement.",
                     Kind::toggle(true), screwSection),
      ParameterField("feltRecess", "Logement de feutre", "Creux de 1,5 mm sous le pied pour coller un patin de feutre.",
                     Kind::toggle(true), screwSection),
  });
}

std::vector<FurnitureFoot::Parameters> FurnitureFoot::examples() {
  return {
      {Shape::round, 40, 25, 10, MetricSize::m4, true, true},
      {Shape::square, 50, 15, 0, MetricSize::m5, false, true},
      {Shape::hexagon, 30, 60, 5, MetricSize::m4, true, false},
      {Shape::round, 60, 100, 8, MetricSize::m6, true, true},
  };
}

double FurnitureFoot::Parameters::floorSize() const {
  return diameter.value - 2 * height.value * std::tan(taper.radians());
}

double FurnitureFoot::Parameters::holeDiameter() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium).value;
}

double FurnitureFoot::Parameters::seat() const { return std::min(height.value, 1.5 * nominal(screwSize) + 2); }

double FurnitureFoot::Parameters::counterbore() const { return 2 * nominal(screwSize) + 2; }

double FurnitureFoot::Parameters::sink() const {
  return countersunk ? countersinkDepth(screwSize, Millimeters(holeDiameter())).value : 0;
}

double FurnitureFoot::Parameters::cornerRadius() const {
  // Offsets shrink the corners by as much as the flanks move in: started this much larger, they
  // keep their radius up to the floor face.
  return std::min(diameter.value / 2, floorCornerRadius + height.value * std::tan(taper.radians()));
}

Profile2D FurnitureFoot::Parameters::baseOutline() const {
  return sectionOutline(sectionKindOf(shape), diameter, Millimeters(cornerRadius()));
}

std::vector<ValidationIssue> FurnitureFoot::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (!(floorSize() >= counterbore() + 2 * profile.recommendedWall().value)) {
    issues.push_back({"taper", "Pied trop effilé pour le logement de la vis.", Severity::blocking});
  } else if (screwWayReachesSide(
                 Millimeters(footFloorRoom(*this)), screwSize, Millimeters(holeDiameter()), countersunk,
                 height.value > seat() ? std::optional<Millimeters>(Millimeters(counterbore())) : std::nullopt,
                 profile)) {
    issues.push_back({"diameter", "Pied percé par le trou compensé.", Severity::blocking});
  }
  if (height.value < seat() + headCover) {
    issues.push_back({"height", "Pied trop bas pour noyer la tête de vis.", Severity::warning});
  }
  return issues;
}

LocalizedText FurnitureFoot::shortDescription(const Parameters& parameters) {
  const char* format = "Pied de meuble rond Ø %@ × %@ mm";
  if (parameters.shape == Shape::square) {
    format = "Pied de meuble carré de %@ × %@ mm";
  } else if (parameters.shape == Shape::hexagon) {
    format = "Pied de meuble hexagonal de %@ × %@ mm";
  }
  return LocalizedText(format, {formattedNumber(parameters.diameter.value), formattedNumber(parameters.height.value)});
}

std::optional<Millimeters> FurnitureFoot::sectionPlane(const Parameters&, const PrintProfile&) {
  return Millimeters(0);
}

std::vector<FunctionalDimension> FurnitureFoot::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double D = parameters.diameter.value;
  const double H = parameters.height.value;
  const double s = parameters.seat();
  const double hole = parameters.holeDiameter() / 2;
  const double beside = parameters.counterbore() / 2 + 1;
  const std::optional<Symbol> sizeSymbol =
      parameters.shape == Shape::round ? std::optional<Symbol>(Symbol::diameter) : std::nullopt;
  return {
      featureDimension({-D / 2, 0, 0}, {D / 2, 0, 0}, Axis::x, View::front, "diameter", sizeSymbol),
      featureDimension({D / 2, 0, 0}, {parameters.floorSize() / 2, 0, H}, Axis::z, View::front, "height"),
      featureDimension({0, -hole, s / 2}, {0, hole, s / 2}, Axis::y, View::sectionB, "screwSize", Symbol::diameter),
      FunctionalDimension({0, beside, 0}, {0, beside, s}, Axis::z, {View::sectionB}, 1, true, std::nullopt, false,
                          false, false, std::nullopt, std::nullopt),
  };
}

Solid FurnitureFoot::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const double H = parameters.height.value;
  const double c_b = parameters.counterbore();
  // Below this the flanks would meet the counterbore, or cross and loft inside out.
  if (!(parameters.floorSize() > c_b)) {
    throw GeometryError::invalidParameter("taper", "ne laisse pas de place au logement de la vis.");
  }
  const double t = std::tan(parameters.taper.radians());
  const double s = parameters.seat();
  const double k = parameters.sink();
  const Profile2D outline = parameters.baseOutline();

  double bevel = std::min(profile.edgeRadius.value, (s - k) / 3);
  if (parameters.shape == Shape::square) {
    bevel = std::min(bevel, parameters.cornerRadius() / 2);
  }
  const Solid body = leaningBody(outline, -t, parameters.height, Millimeters(bevel));

  // The screw's way ends 2 mm above the floor face, the felt recess 0.5 mm: cutters that share a
  // face make the Boolean settle every contact exactly, many times slower, for the same result.
  const bool counterbored = H > s;
  std::vector<Solid> cutters = screwHoleCutters(
      parameters.screwSize, Millimeters(parameters.holeDiameter()), parameters.countersunk, Millimeters(s),
      counterbored ? std::optional<Millimeters>(Millimeters(c_b)) : std::nullopt, Millimeters(H + 2), profile);
  if (parameters.feltRecess) {
    const Profile2D felt = outline.offset(Millimeters(-H * t - feltRim)).normalizedWinding();
    cutters.push_back(Solid::extrude(felt, Millimeters(feltDepth + 0.5)).translated(0, 0, H - feltDepth));
  }
  return body.subtracting(cutters);
}

}  // namespace zelto
