#include "ZeltoTemplates/Fixings/UBracket.hpp"

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema UBracket::schema() {
  return ParameterSchema({
      ParameterField("innerWidth", "Largeur intérieure", "Largeur de l'objet tenu, tube ou tringle.",
                     Kind::length({5, 100}, 0.5, 20), "Dimensions"),
      ParameterField("innerHeight", "Hauteur intérieure", "Distance entre le mur et le fond du U.",
                     Kind::length({5, 100}, 0.5, 20), "Dimensions"),
      ParameterField("thickness", "Épaisseur", "Épaisseur du U et des pattes.", Kind::length({1.5, 8}, 0.5, 3),
                     "Dimensions"),
      ParameterField("strapWidth", "Largeur du support", "Largeur de la bande, le long du tube.",
                     Kind::length({8, 60}, 1, 15), "Dimensions"),
      ParameterField("flangeLength", "Longueur des pattes", "Longueur de chaque patte de fixation.",
                     Kind::length({8, 40}, 1, 12), "Fixation"),
      ParameterField("screwSize", "Vis", "Diamètre des vis de fixation.", Kind::choice(screwSizeOptions(), "M4"),
                     "Fixation"),
  });
}

std::vector<UBracket::Parameters> UBracket::examples() {
  return {
      {20, 20, 3, 15, 12, MetricSize::m4},
      {32, 32, 4, 20, 15, MetricSize::m5},
      {10, 8, 2, 10, 10, MetricSize::m3},
  };
}

Millimeters UBracket::Parameters::holeDiameter() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium);
}

std::vector<ValidationIssue> UBracket::Parameters::validationIssues(const PrintProfile& profile) const {
  // The hole with two nozzle lines on each side, along the flange and across the band.
  const Millimeters needed = holeDiameter() + 2 * profile.minimumWall();
  std::vector<ValidationIssue> issues;
  // The hole sits in the middle of the flange both ways.
  if (flangeLength < needed) {
    issues.push_back({"flangeLength", "Patte trop courte pour le trou de vis.", ValidationIssue::Severity::blocking});
  } else if (holeLeavesNoWallBetweenFlats(flangeLength, holeDiameter(), profile)) {
    issues.push_back({"flangeLength", "Patte percée par le trou compensé.", ValidationIssue::Severity::blocking});
  }
  if (strapWidth < needed) {
    issues.push_back({"strapWidth", "Support trop étroit pour le trou de vis.", ValidationIssue::Severity::blocking});
  } else if (holeLeavesNoWallBetweenFlats(strapWidth, holeDiameter(), profile)) {
    issues.push_back({"strapWidth", "Support percé par le trou compensé.", ValidationIssue::Severity::blocking});
  }
  return issues;
}

LocalizedText UBracket::shortDescription(const Parameters& parameters) {
  return LocalizedText("Support en U de %@ mm", {formattedNumber(parameters.innerWidth.value)});
}

Solid UBracket::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters inner = parameters.innerWidth / 2;
  const Millimeters depth = parameters.innerHeight;
  const Millimeters t = parameters.thickness;
  const Millimeters outer = inner + t;
  const Millimeters tip = outer + parameters.flangeLength;
  const Millimeters zero(0);
  // Counter-clockwise: along the wall under the left flange, round the inside of the U, out along
  // the right flange and back over the outside.
  const Profile2D section = polygonProfile({{-tip, zero},
                                            {-inner, zero},
                                            {-inner, depth},
                                            {inner, depth},
                                            {inner, zero},
                                            {tip, zero},
                                            {tip, t},
                                            {outer, t},
                                            {outer, depth + t},
                                            {-outer, depth + t},
                                            {-outer, t},
                                            {-tip, t}});
  Solid bracket = Solid::extrude(section, parameters.strapWidth);
  // Through the flange along +y, in the middle of the flange and of the band.
  const Solid hole =
      compensatedHole(parameters.holeDiameter(), t + 2, profile).rotated(Degrees(-90.0), Degrees(0.0), Degrees(0.0));
  const Millimeters middle = outer + parameters.flangeLength / 2;
  for (const Millimeters x : {-middle, middle}) {
    bracket = bracket.subtracting(hole.translated(x, 0, parameters.strapWidth / 2));
  }
  return bracket;
}

}  // namespace zelto
