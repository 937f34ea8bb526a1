#include "ZeltoTemplates/Storage/Tray.hpp"

#include <algorithm>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Storage/RoundedShell.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;

// The finger slot: a stadium 10 mm across, at most 60 mm long, centred 9 mm below the rim.
constexpr double slotWidth = 10;
constexpr double longestSlot = 60;
constexpr double slotDrop = 9;
// The lowest rim that leaves the slot its width plus 4 mm of wall above and below.
constexpr double rimAboveFloorForHandles = 18;

FunctionalDimension dimension(Vector3D from, Vector3D to, Axis axis, View view, const char* parameter) {
  return FunctionalDimension(from, to, axis, {view}, 1, false, parameter, false, false, false, std::nullopt,
                             std::nullopt);
}

}  // namespace

ParameterSchema Tray::schema() {
  const char* traySection = "Plateau";
  const char* wallSection = "Parois";
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur extérieure du plateau.", Kind::length({40, 250}, 1, 200),
                     traySection),
      ParameterField("depth", "Profondeur", "Profondeur extérieure du plateau.", Kind::length({30, 250}, 1, 120),
                     traySection),
      ParameterField("rimHeight", "Hauteur du rebord", "Hauteur totale, fond compris.", Kind::length({5, 80}, 0.5, 25),
                     traySection),
      ParameterField("cornerRadius", "Rayon des coins", "Arrondi des coins vus de dessus.",
                     Kind::length({0, 50}, 0.5, 10), traySection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur du rebord.", Kind::length({1.2, 5}, 0.1, 2),
                     wallSection),
      ParameterField("floorThickness", "Épaisseur du fond", "Épaisseur du fond du plateau.",
                     Kind::length({1.2, 6}, 0.1, 2), wallSection),
      ParameterField("handles", "Poignées", "Fente oblongue dans chaque petit côté, pour les doigts.",
                     Kind::toggle(true), wallSection),
  });
}

std::vector<Tray::Parameters> Tray::examples() {
  return {
      {200, 120, 25, 2, 2, 10, true},
      {150, 100, 12, 1.6, 1.6, 6, false},
      {190, 150, 35, 2.4, 2.4, 15, true},
      {80, 80, 20, 1.6, 1.6, 0, false},
  };
}

std::vector<ValidationIssue> Tray::Parameters::validationIssues(const PrintProfile& profile) const {
  if (std::min(width, depth) < 2 * cornerRadius) {
    return {{"cornerRadius", "Rayon plus grand que la moitié du plus petit côté.", Severity::blocking}};
  }
  if (handles && rimHeight < floorThickness + rimAboveFloorForHandles) {
    return {{"rimHeight", "Rebord trop bas pour les poignées.", Severity::blocking}};
  }
  if (wallThickness < profile.minimumWall()) {
    return {{"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::warning}};
  }
  return {};
}

LocalizedText Tray::shortDescription(const Parameters& parameters) {
  return LocalizedText("Plateau %@ × %@ × %@ mm",
                       {formattedNumber(parameters.width.value), formattedNumber(parameters.depth.value),
                        formattedNumber(parameters.rimHeight.value)});
}

std::vector<FunctionalDimension> Tray::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double W = parameters.width.value;
  const double D = parameters.depth.value;
  const double H = parameters.rimHeight.value;
  const double w = parameters.wallThickness.value;
  const double f = parameters.floorThickness.value;
  const double zm = f + (H - f) / 2;
  return {
      dimension({W / 2 - w, -D / 4, zm}, {W / 2, -D / 4, zm}, Axis::x, View::sectionA, "wallThickness"),
      dimension({0, 0, 0}, {0, 0, f}, Axis::z, View::sectionB, "floorThickness"),
  };
}

std::optional<Millimeters> Tray::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

Solid Tray::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters W = parameters.width;
  const Millimeters D = parameters.depth;
  const Millimeters H = parameters.rimHeight;
  const Millimeters w = parameters.wallThickness;
  const Millimeters f = parameters.floorThickness;
  const Millimeters r = parameters.cornerRadius;

  const Solid tray = RoundedShell::make(W, D, H, w, f, r, profile).shell;
  if (!parameters.handles) {
    return tray;
  }

  // Drawn flat with its length along x, stood up across the end wall: it spans x from 0 to 4w,
  // its length runs along y and its width along z, centred on y = 0 and z = 0.
  const Profile2D slot = Profile2D::slot(std::min(D / 2, Millimeters(longestSlot)), slotWidth, Tessellation::standard);
  const Solid cutter = turnedExtrusion(slot, 4 * w, Degrees(90.0), Degrees(0.0), Degrees(90.0));
  // Centred on each end wall's outer face, reaching 2w into and out of the tray.
  const Millimeters z = H - slotDrop;
  return tray.subtracting(
      std::vector<Solid>{cutter.translated(W / 2 - 2 * w, 0, z), cutter.translated(-W / 2 - 2 * w, 0, z)});
}

}  // namespace zelto
