#include "ZeltoTemplates/Shapes/SphereShape.hpp"

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using Visibility = ParameterField::Visibility;

ParameterSchema SphereShape::schema() {
  return ParameterSchema({
      ParameterField("diameter", "Diamètre", "Diamètre de la sphère.", Kind::length({2, 200}, 0.5, 30), "Forme"),
      ParameterField("hemisphere", "Demi-sphère", "Ne garde que la moitié haute : un dôme posé sur sa face plane.",
                     Kind::toggle(false), "Forme"),
      ParameterField("flatCut", "Méplat", "Hauteur arasée sous la sphère pour qu'elle tienne sur le plateau.",
                     Kind::length({0, 50}, 0.1, 2), "Forme", Visibility("hemisphere", {ParameterValue::toggle(false)})),
  });
}

std::vector<SphereShape::Parameters> SphereShape::examples() {
  return {{30, false, 2}, {30, true, 2}, {60, false, 5}, {12, false, 1.5}};
}

std::vector<ValidationIssue> SphereShape::Parameters::validationIssues(const PrintProfile&) const {
  if (hemisphere) {
    return {};
  }
  if (2 * flatCut >= diameter) {
    return {{"flatCut", "Méplat plus haut que le rayon.", ValidationIssue::Severity::blocking}};
  }
  if (flatCut == Millimeters::zero) {
    return {
        {"flatCut", "Sans méplat, la sphère ne touche le plateau qu'en un point.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText SphereShape::shortDescription(const Parameters& parameters) {
  return LocalizedText(parameters.hemisphere ? "Dôme Ø %@ mm" : "Sphère Ø %@ mm",
                       {formattedNumber(parameters.diameter.value)});
}

Solid SphereShape::makeSolid(const Parameters& parameters, const PrintProfile&) {
  const Millimeters radius = parameters.diameter * 0.5;
  if (parameters.hemisphere) {
    return Solid::hemisphere(radius, Tessellation::standard);
  }
  const Solid ball = Solid::sphere(radius, Tessellation::standard);
  if (!(parameters.flatCut > Millimeters::zero)) {
    return ball;
  }
  // The ball's own cut: a box wider than the ball, from the cut plane up past its top.
  const Solid keep = Solid::box(parameters.diameter + 2, parameters.diameter + 2, parameters.diameter)
                         .translated(0, 0, parameters.flatCut);
  const Solid cut = keep.intersection(ball);
  // A cut through the whole ball leaves nothing, which is no part to hand on.
  if (cut.isEmpty()) {
    throw GeometryError::invalidParameter("depth", "produit un solide vide.");
  }
  return cut.translated(0, 0, -parameters.flatCut);
}

}  // namespace zelto
