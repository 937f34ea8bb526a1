#include "ZeltoTemplates/Shapes/StructuralProfile.hpp"

#include <algorithm>
#include <optional>

#include "ZeltoGeometry/StructuralSection.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using Visibility = ParameterField::Visibility;
using Section = StructuralProfile::Section;

std::string_view rawValue(Section section) {
  switch (section) {
    case Section::angle:
      return "angle";
    case Section::channel:
      return "channel";
    case Section::tee:
      return "tee";
    case Section::iBeam:
      return "iBeam";
    case Section::squareTube:
      return "squareTube";
  }
  return "angle";
}

ParameterSchema StructuralProfile::schema() {
  return ParameterSchema({
      ParameterField("section", "Section", "Forme du profilé.",
                     Kind::choice({{"angle", "Cornière en L"},
                                   {"channel", "Profilé en U"},
                                   {"tee", "Profilé en T"},
                                   {"iBeam", "Poutrelle en I"},
                                   {"squareTube", "Tube carré"}},
                                  "angle"),
                     "Section"),
      ParameterField("width", "Largeur", "Largeur de la section (côté du tube carré).", Kind::length({4, 100}, 0.5, 20),
                     "Section"),
      ParameterField("height", "Hauteur", "Hauteur de la section du profilé.", Kind::length({4, 100}, 0.5, 20),
                     "Section",
                     Visibility("section", {ParameterValue::choice("angle"), ParameterValue::choice("channel"),
                                            ParameterValue::choice("tee"), ParameterValue::choice("iBeam")})),
      ParameterField("thickness", "Épaisseur", "Épaisseur des ailes, de l'âme ou de la paroi.",
                     Kind::length({0.8, 20}, 0.1, 2), "Section"),
      ParameterField("length", "Longueur", "Longueur de la barre.", Kind::length({5, 250}, 1, 100), "Barre"),
  });
}

std::vector<StructuralProfile::Parameters> StructuralProfile::examples() {
  return {{Section::angle, 20, 20, 2, 100},
          {Section::channel, 30, 15, 2, 120},
          {Section::tee, 25, 25, 3, 80},
          {Section::iBeam, 20, 30, 2.4, 150},
          {Section::squareTube, 20, 20, 2, 60}};
}

std::vector<ValidationIssue> StructuralProfile::Parameters::validationIssues(const PrintProfile& profile) const {
  // What the thickness must stay below. A square tube's hidden height takes no part: its walls
  // are bounded by its side alone.
  Millimeters limit = std::min(width, height);
  switch (section) {
    case Section::angle:
    case Section::tee:
    case Section::iBeam:
      break;
    case Section::channel:
      limit = limit / 2;
      break;
    case Section::squareTube:
      limit = width / 2;
      break;
  }
  // Written so that a thickness or a limit that is not a number counts as too thick. The I-beam's
  // web and two flanges share its height.
  const Millimeters taken = section == Section::iBeam ? 3 * thickness : thickness;
  if (!(taken < limit)) {
    return {{"thickness", "Paroi trop épaisse pour la section.", ValidationIssue::Severity::blocking}};
  }
  if (thickness < profile.minimumWall()) {
    return {{"thickness", "Paroi plus fine que deux lignes de buse.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText StructuralProfile::shortDescription(const Parameters& parameters) {
  const std::string length = formattedNumber(parameters.length.value);
  const std::string size = formattedNumber(parameters.width.value) + " × " + formattedNumber(parameters.height.value);
  switch (parameters.section) {
    case Section::angle:
      return LocalizedText("Cornière %@ mm, %@ mm de long", {size, length});
    case Section::channel:
      return LocalizedText("Profilé en U %@ mm, %@ mm de long", {size, length});
    case Section::tee:
      return LocalizedText("Profilé en T %@ mm, %@ mm de long", {size, length});
    case Section::iBeam:
      return LocalizedText("Poutrelle en I %@ mm, %@ mm de long", {size, length});
    case Section::squareTube:
      break;
  }
  return LocalizedText("Tube carré de %@ mm, %@ mm de long", {formattedNumber(parameters.width.value), length});
}

namespace {

StructuralSection structuralSection(const StructuralProfile::Parameters& p) {
  switch (p.section) {
    case Section::angle:
      return StructuralSection::angle(p.width, p.height, p.thickness);
    case Section::channel:
      return StructuralSection::channel(p.width, p.height, p.thickness);
    case Section::tee:
      return StructuralSection::tee(p.width, p.height, p.thickness);
    case Section::iBeam:
      return StructuralSection::iBeam(p.width, p.height, p.thickness, p.thickness);
    case Section::squareTube:
      break;
  }
  return StructuralSection::squareTube(p.width, p.thickness);
}

}  // namespace

Solid StructuralProfile::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  Solid bar = Solid::structuralBar(structuralSection(parameters), parameters.length);
  // Laid along X on the face that prints best: the angle on its bottom leg, the channel on its
  // base opening upwards, the tee upside down on its flange. The I-beam and the tube stand on end.
  switch (parameters.section) {
    case Section::angle:
    case Section::channel:
      bar = bar.rotated(90, 0, 0).rotated(0, 0, 90);
      break;
    case Section::tee:
      bar = bar.rotated(-90, 0, 0).rotated(0, 0, 90);
      break;
    case Section::iBeam:
    case Section::squareTube:
      break;
  }
  if (const std::optional<BoundingBox> bounds = bar.boundingBox()) {
    bar = bar.translated(-(bounds->min.x + bounds->max.x) / 2, -(bounds->min.y + bounds->max.y) / 2, -bounds->min.z);
  }
  const Millimeters chamfer = std::min(parameters.thickness / 3, profile.edgeRadius);
  return chamferingBottom(bar, chamfer);
}

}  // namespace zelto
