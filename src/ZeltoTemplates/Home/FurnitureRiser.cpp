#include "ZeltoTemplates/Home/FurnitureRiser.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/SectionOutline.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
using Severity = ValidationIssue::Severity;

// Furniture legs are rarely true: the cup leaves this much room on each side.
constexpr double legPlay = 1;
constexpr double cupCornerRadius = 2;
// The flanks flare by this angle towards the floor.
constexpr double flareDegrees = 10;
// Taller than this many times its base, a riser tips over easily.
constexpr double steadyRatio = 1.5;

double flare() { return std::tan(flareDegrees * std::numbers::pi / 180); }

}  // namespace

std::string_view rawValue(FurnitureRiser::Shape shape) {
  return shape == FurnitureRiser::Shape::square ? "square" : "round";
}

ParameterSchema FurnitureRiser::schema() {
  const char* legSection = "Pied du meuble";
  const char* riserSection = "Rehausseur";
  return ParameterSchema({
      ParameterField("shape", "Forme du pied", "Section du pied à rehausser.",
                     Kind::choice({{"round", "Ronde"}, {"square", "Carrée"}}, "round"), legSection),
      ParameterField("legSize", "Taille du pied",
                     "Diamètre ou côté du pied, mesuré ; le godet a 1 mm de jeu de chaque côté.",
                     Kind::length({15, 120}, 1, 50), legSection),
      ParameterField("lift", "Rehausse", "De combien le meuble monte : hauteur sous le fond du godet.",
                     Kind::length({10, 150}, 1, 50), riserSection),
      ParameterField("cupDepth", "Profondeur du godet", "Profondeur du logement du pied.", Kind::length({5, 50}, 1, 15),
                     riserSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Paroi autour du godet, en haut.",
                     Kind::length({3, 12}, 0.5, 5), riserSection),
  });
}

std::vector<FurnitureRiser::Parameters> FurnitureRiser::examples() {
  return {
      {Shape::round, 50, 50, 15, 5},
      {Shape::square, 40, 80, 20, 5},
      {Shape::round, 30, 30, 12, 4},
  };
}

double FurnitureRiser::Parameters::cupSize() const { return legSize.value + 2 * legPlay; }

double FurnitureRiser::Parameters::totalHeight() const { return lift.value + cupDepth.value; }

double FurnitureRiser::Parameters::topSize() const { return cupSize() + 2 * wallThickness.value; }

double FurnitureRiser::Parameters::baseSize() const { return topSize() + 2 * totalHeight() * flare(); }

Profile2D FurnitureRiser::Parameters::cupOutline() const {
  const SectionKind kind = sectionKindOf(shape);
  return sectionOutline(kind, Millimeters(cupSize()), Millimeters(cupCornerRadius));
}

std::vector<ValidationIssue> FurnitureRiser::Parameters::validationIssues(const PrintProfile&) const {
  std::vector<ValidationIssue> issues;
  if (totalHeight() > steadyRatio * baseSize()) {
    issues.push_back({"lift", "Rehausseur étroit pour sa hauteur : il peut basculer.", Severity::warning});
  }
  return issues;
}

LocalizedText FurnitureRiser::shortDescription(const Parameters& parameters) {
  const char* format = parameters.shape == Shape::square ? "Rehausseur de %@ mm pour pied carré de %@ mm"
                                                         : "Rehausseur de %@ mm pour pied Ø %@ mm";
  return LocalizedText(format, {formattedNumber(parameters.lift.value), formattedNumber(parameters.legSize.value)});
}

std::optional<Millimeters> FurnitureRiser::sectionPlane(const Parameters&, const PrintProfile&) {
  return Millimeters(0);
}

std::vector<FunctionalDimension> FurnitureRiser::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double lift = parameters.lift.value;
  const double H = parameters.totalHeight();
  const double c = parameters.cupSize();
  const std::optional<Symbol> cupSymbol =
      parameters.shape == Shape::round ? std::optional<Symbol>(Symbol::diameter) : std::nullopt;
  return {
      featureDimension({0, 0, 0}, {0, 0, lift}, Axis::z, View::sectionB, "lift"),
      featureDimension({-c / 2, 0, H}, {c / 2, 0, H}, Axis::x, View::top, "legSize", cupSymbol),
      featureDimension({0, c / 2, lift}, {0, c / 2, H}, Axis::z, View::sectionB, "cupDepth"),
  };
}

Solid FurnitureRiser::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The offsets below would turn inside out on a size that is not positive.
  requirePositive(parameters.legSize, "legSize");
  requirePositive(parameters.lift, "lift");
  requirePositive(parameters.cupDepth, "cupDepth");
  requirePositive(parameters.wallThickness, "wallThickness");
  const double w = parameters.wallThickness.value;
  const double lift = parameters.lift.value;
  const double H = parameters.totalHeight();
  const double s = flare();
  const Profile2D cup = parameters.cupOutline();
  const Profile2D base = cup.offset(Millimeters(w + H * s));

  // Every section is an offset of the cup's outline, leaning inwards from the base to the top.
  double bevel = std::min(profile.edgeRadius.value, lift / 3);
  if (parameters.shape == Shape::square) {
    bevel = std::min(bevel, (cupCornerRadius + w + H * s) / 2);
  }
  const Solid body = leaningBody(base, -s, Millimeters(H), Millimeters(bevel));
  const Solid socket =
      Solid::extrude(cup.normalizedWinding(), Millimeters(parameters.cupDepth.value + 1)).translated(0, 0, lift);
  return body.subtracting(socket);
}

}  // namespace zelto
