#include "ZeltoTemplates/Shapes/ProfileExtrusion.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using Visibility = ParameterField::Visibility;
using ExtrudedProfile = ProfileExtrusion::Profile;

std::string_view rawValue(ExtrudedProfile profile) {
  switch (profile) {
    case ExtrudedProfile::polygon:
      return "polygon";
    case ExtrudedProfile::star:
      return "star";
    case ExtrudedProfile::roundedRectangle:
      return "roundedRectangle";
    case ExtrudedProfile::oblong:
      return "oblong";
  }
  return "polygon";
}

namespace {

Visibility shownFor(std::initializer_list<ExtrudedProfile> profiles) {
  std::unordered_set<ParameterValue> values;
  for (const ExtrudedProfile profile : profiles) {
    values.insert(ParameterValue::choice(std::string(rawValue(profile))));
  }
  return Visibility("profile", std::move(values));
}

}  // namespace

ParameterSchema ProfileExtrusion::schema() {
  return ParameterSchema({
      ParameterField("profile", "Profil", "Forme de la section extrudée.",
                     Kind::choice({{"polygon", "Polygone régulier"},
                                   {"star", "Étoile"},
                                   {"roundedRectangle", "Rectangle arrondi"},
                                   {"oblong", "Oblong"}},
                                  "polygon"),
                     "Profil"),
      ParameterField("sides", "Côtés ou branches", "Nombre de côtés du polygone ou de branches de l'étoile.",
                     Kind::integer({3, 12}, 5), "Profil", shownFor({ExtrudedProfile::polygon, ExtrudedProfile::star})),
      ParameterField("diameter", "Diamètre extérieur", "Diamètre du cercle qui passe par les sommets ou les pointes.",
                     Kind::length({2, 300}, 0.5, 40), "Profil",
                     shownFor({ExtrudedProfile::polygon, ExtrudedProfile::star})),
      ParameterField("innerDiameter", "Diamètre intérieur", "Diamètre du cercle qui passe par les creux de l'étoile.",
                     Kind::length({1, 290}, 0.5, 20), "Profil", shownFor({ExtrudedProfile::star})),
      ParameterField("width", "Largeur", "Dimension selon X.", Kind::length({2, 300}, 0.5, 40), "Profil",
                     shownFor({ExtrudedProfile::roundedRectangle, ExtrudedProfile::oblong})),
      ParameterField("depth", "Profondeur", "Dimension selon Y.", Kind::length({2, 300}, 0.5, 20), "Profil",
                     shownFor({ExtrudedProfile::roundedRectangle, ExtrudedProfile::oblong})),
      ParameterField("cornerRadius", "Rayon des coins", "Arrondi des quatre coins du rectangle.",
                     Kind::length({0, 50}, 0.5, 3), "Profil", shownFor({ExtrudedProfile::roundedRectangle})),
      ParameterField("height", "Hauteur d'extrusion", "Épaisseur ou hauteur de la pièce.",
                     Kind::length({0.5, 300}, 0.5, 10), "Extrusion"),
  });
}

std::vector<ProfileExtrusion::Parameters> ProfileExtrusion::examples() {
  return {{ExtrudedProfile::polygon, 5, 40, 20, 40, 20, 3, 10},
          {ExtrudedProfile::star, 5, 60, 25, 40, 20, 3, 4},
          {ExtrudedProfile::roundedRectangle, 5, 40, 20, 80, 40, 8, 3},
          {ExtrudedProfile::oblong, 5, 40, 20, 50, 12, 3, 5},
          {ExtrudedProfile::polygon, 8, 30, 20, 40, 20, 3, 20}};
}

namespace {

// The section and the size that bounds its bottom chamfer.
struct Section {
  Profile2D outline;
  Millimeters size;
};

// More corners than any circle of the kernel gets: refused before anything is allocated for them.
constexpr std::int64_t mostSides = 1024;

Section section(const ProfileExtrusion::Parameters& parameters) {
  if ((parameters.profile == ExtrudedProfile::polygon || parameters.profile == ExtrudedProfile::star) &&
      parameters.sides > mostSides) {
    throw GeometryError::invalidParameter("sides", "doit valoir au plus " + std::to_string(mostSides) + " (reçu " +
                                                       std::to_string(parameters.sides) + ").");
  }
  switch (parameters.profile) {
    case ExtrudedProfile::polygon:
      return {Profile2D::regularPolygon(parameters.sides, parameters.diameter * 0.5, Degrees(90)),
              parameters.diameter * 0.5};
    case ExtrudedProfile::star:
      return {Profile2D::star(parameters.sides, parameters.diameter * 0.5, parameters.innerDiameter * 0.5),
              parameters.innerDiameter * 0.5};
    case ExtrudedProfile::roundedRectangle:
      return {Profile2D::roundedRectangle(parameters.width, parameters.depth, parameters.cornerRadius,
                                          Tessellation::standard),
              std::min(parameters.width, parameters.depth)};
    case ExtrudedProfile::oblong:
      break;
  }
  return {Profile2D::slot(parameters.width, parameters.depth, Tessellation::standard),
          std::min(parameters.width, parameters.depth)};
}

// The bevel at the foot: a quarter of the section's size, a third of the height, the printer's
// edge radius. As for the box, inset by its whole radius a rounded corner collapses and the bevel
// cannot be built; half the radius keeps it round down to the bed.
Millimeters bottomChamfer(const ProfileExtrusion::Parameters& parameters, const PrintProfile& profile,
                          Millimeters size) {
  Millimeters chamfer = std::min(std::min(parameters.height / 3, size * 0.25), profile.edgeRadius);
  if (parameters.profile == ExtrudedProfile::roundedRectangle && parameters.cornerRadius > Millimeters::zero) {
    chamfer = std::min(chamfer, parameters.cornerRadius / 2);
  }
  return chamfer;
}

// Whether the section can be inset by the bevel point for point, as the build will: a star's sharp
// points may not allow it. Values that give no section cannot be built either.
bool bevelFits(const ProfileExtrusion::Parameters& parameters, const PrintProfile& profile) {
  try {
    const auto [outline, size] = section(parameters);
    const Millimeters chamfer = bottomChamfer(parameters, profile, size);
    if (!(chamfer > Millimeters::zero)) return true;
    const Profile2D inset = outline.offset(-chamfer);
    if (inset.contours.size() != outline.contours.size()) return false;
    for (std::size_t i = 0; i < inset.contours.size(); ++i) {
      if (inset.contours[i].size() != outline.contours[i].size()) return false;
    }
    return true;
  } catch (const GeometryError&) {
    return false;
  }
}

}  // namespace

std::vector<ValidationIssue> ProfileExtrusion::Parameters::validationIssues(const PrintProfile& printProfile) const {
  switch (profile) {
    case ExtrudedProfile::polygon:
      break;
    case ExtrudedProfile::star:
      if (!(innerDiameter < diameter)) {
        return {{"innerDiameter", "Le creux de l'étoile doit être plus petit que ses pointes.",
                 ValidationIssue::Severity::blocking}};
      }
      // The build insets the outline by the bevel; a value set that validates must build.
      if (!bevelFits(*this, printProfile)) {
        return {{"innerDiameter", "Pointes trop aiguës pour le chanfrein de la base : élargissez le creux de l'étoile.",
                 ValidationIssue::Severity::blocking}};
      }
      break;
    case ExtrudedProfile::roundedRectangle:
      if (std::min(width, depth) < 2 * cornerRadius) {
        return {{"cornerRadius", "Rayon plus grand que la moitié du plus petit côté.",
                 ValidationIssue::Severity::blocking}};
      }
      break;
    case ExtrudedProfile::oblong:
      if (width < depth) {
        return {{"width", "L'oblong doit être au moins aussi long que large.", ValidationIssue::Severity::blocking}};
      }
      break;
  }
  return {};
}

LocalizedText ProfileExtrusion::shortDescription(const Parameters& parameters) {
  const std::string height = formattedNumber(parameters.height.value);
  switch (parameters.profile) {
    case ExtrudedProfile::polygon:
      return LocalizedText("Prisme à %lld côtés Ø %@ × %@ mm",
                           {std::to_string(parameters.sides), formattedNumber(parameters.diameter.value), height});
    case ExtrudedProfile::star:
      return LocalizedText("Étoile à %lld branches Ø %@ × %@ mm",
                           {std::to_string(parameters.sides), formattedNumber(parameters.diameter.value), height});
    case ExtrudedProfile::roundedRectangle:
      return LocalizedText("Rectangle arrondi %@ × %@ × %@ mm",
                           {formattedNumber(parameters.width.value), formattedNumber(parameters.depth.value), height});
    case ExtrudedProfile::oblong:
      break;
  }
  return LocalizedText("Oblong %@ × %@ × %@ mm",
                       {formattedNumber(parameters.width.value), formattedNumber(parameters.depth.value), height});
}

Solid ProfileExtrusion::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const auto [outline, size] = section(parameters);
  return chamferingBottom(Solid::extrude(outline, parameters.height), bottomChamfer(parameters, profile, size));
}

}  // namespace zelto
