#include "ZeltoTemplates/Storage/DrawerCabinet.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;
using Part = DrawerCabinet::Part;

constexpr ClosedRange<std::int64_t> drawersRange{1, DrawerCabinet::mostDrawers};

FunctionalDimension dimension(Vector3D from, Vector3D to, Axis axis, View view, std::optional<std::string> parameter) {
  return FunctionalDimension(from, to, axis, {view}, 1, false, std::move(parameter), false, false, false, std::nullopt,
                             std::nullopt);
}

// Counts drive a loop and negative measures would turn the cells inside out: refused up front.
void requireBuildable(const DrawerCabinet::Parameters& p) {
  requireCount(p.drawers, drawersRange, "drawers");
  requireNonNegative(p.wallThickness, "wallThickness");
  requireNonNegative(p.clearance, "clearance");
}

// Laid on its back: the block less its cells, which run from the back's inner face out through
// the front.
Solid cabinet(const DrawerCabinet::Parameters& p, const PrintProfile& profile) {
  const Millimeters W = p.width;
  const Millimeters H = p.height;
  const Millimeters D = p.depth;
  const Millimeters t = p.wallThickness;
  const Millimeters S(p.cellHeight());
  std::vector<Solid> parts = {Solid::box(W, H, D)};
  for (std::int64_t i = 0; i < p.drawers; ++i) {
    const Millimeters y = -H / 2 + t + S / 2 + static_cast<double>(i) * (S + t);
    parts.push_back(Solid::box(W - 2 * t, S, D).translated(Millimeters(0), y, t));
  }
  const Solid body = Solid::batchBoolean(parts, BooleanOperation::subtract);
  return chamferingBottom(body, std::min(t / 2, profile.edgeRadius));
}

// Upright, open at the top, with the optional lip under the front rim.
Solid drawer(const DrawerCabinet::Parameters& p, const PrintProfile& profile) {
  const Millimeters Wd(p.drawerWidth());
  const Millimeters Ld(p.drawerLength());
  const Millimeters hd(p.drawerHeight());
  const Millimeters t = p.wallThickness;
  const Profile2D outline = Profile2D::rectangle(Wd, Ld);
  const Solid cavity = Solid::extrude(outline.offset(-t), hd - t + 1).translated(Millimeters(0), Millimeters(0), t);
  // The bevel stays below the floor's top.
  const Solid tray =
      chamferingBottom(Solid::extrude(outline, hd).subtracting(cavity), std::min(t / 2, profile.edgeRadius));
  if (!p.handle) {
    return tray;
  }
  const double C = std::min(hd.value / 2 - 1, 6.0);
  const Millimeters hw = std::min(Wd / 2, Millimeters(40));
  const double front = -Ld.value / 2;
  const double top = hd.value;
  const Profile2D lip =
      polygonProfile({{front + 0.5, top - C - 3}, {front - C, top - 3}, {front - C, top - 1}, {front + 0.5, top - 1}});
  // Drawn with y as x and z as y, turned to run across x.
  const Solid handle = turnedExtrusion(lip.normalizedWinding(), hw, Degrees(90.0), Degrees(0.0), Degrees(90.0))
                           .translated(-hw / 2, 0, 0);
  return tray.union_(handle);
}

}  // namespace

std::string_view rawValue(Part part) {
  switch (part) {
    case Part::cabinet:
      return "cabinet";
    case Part::drawer:
      return "drawer";
  }
  return "cabinet";
}

double DrawerCabinet::Parameters::cellHeight() const {
  const double n = static_cast<double>(drawers);
  return (height.value - wallThickness.value * (n + 1)) / n;
}

double DrawerCabinet::Parameters::drawerWidth() const { return (width - 2 * wallThickness - 2 * clearance).value; }

double DrawerCabinet::Parameters::drawerLength() const { return (depth - wallThickness - clearance).value; }

double DrawerCabinet::Parameters::drawerHeight() const { return cellHeight() - clearance.value; }

ParameterSchema DrawerCabinet::schema() {
  const char* cabinetSection = "Caisson";
  const char* drawerSection = "Tiroirs";
  return ParameterSchema({
      ParameterField("part", "Pièce",
                     "Pièce à construire : le caisson, ou un tiroir à imprimer autant de fois qu'il y a de cases.",
                     Kind::choice({{"cabinet", "Caisson"}, {"drawer", "Tiroir"}}, "cabinet"), "Pièce"),
      ParameterField("width", "Largeur", "Largeur extérieure du caisson.", Kind::length({40, 200}, 1, 100),
                     cabinetSection),
      ParameterField("depth", "Profondeur", "Profondeur extérieure du caisson.", Kind::length({30, 200}, 1, 80),
                     cabinetSection),
      ParameterField("height", "Hauteur", "Hauteur extérieure du caisson.", Kind::length({20, 200}, 1, 90),
                     cabinetSection),
      ParameterField("drawers", "Tiroirs", "Nombre de tiroirs superposés.", Kind::integer(drawersRange, 3),
                     cabinetSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Parois du caisson et des tiroirs.",
                     Kind::length({1.2, 4}, 0.1, 2), cabinetSection),
      ParameterField("clearance", "Jeu des tiroirs", "Écart entre chaque tiroir et sa case, de chaque côté.",
                     Kind::length({0.2, 1}, 0.05, 0.4), drawerSection),
      ParameterField("handle", "Poignée", "Poignée en saillie sur la face avant des tiroirs.", Kind::toggle(true),
                     drawerSection),
  });
}

std::vector<DrawerCabinet::Parameters> DrawerCabinet::examples() {
  return {
      {Part::cabinet, 100, 80, 90, 3, 2, 0.4, true},
      {Part::drawer, 100, 80, 90, 3, 2, 0.4, true},
      {Part::cabinet, 60, 60, 120, 5, 1.6, 0.3, true},
      {Part::drawer, 150, 100, 60, 2, 2, 0.5, false},
  };
}

std::vector<ValidationIssue> DrawerCabinet::Parameters::validationIssues(const PrintProfile& profile) const {
  if (cellHeight() < 12) {
    return {{"drawers", "Cases de moins de 12 mm : trop de tiroirs pour la hauteur.", Severity::blocking}};
  }
  if (drawerWidth() < 10 || drawerLength() < 10) {
    return {{"width", "Caisson trop petit pour ses tiroirs.", Severity::blocking}};
  }
  if (wallThickness < profile.minimumWall()) {
    return {{"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::warning}};
  }
  return {};
}

LocalizedText DrawerCabinet::shortDescription(const Parameters& parameters) {
  const std::string size = formattedNumber(parameters.width.value) + " × " + formattedNumber(parameters.depth.value) +
                           " × " + formattedNumber(parameters.height.value);
  const char* key =
      parameters.part == Part::cabinet ? "Caisson %@ mm à %lld tiroirs" : "Tiroir du caisson %@ mm à %lld tiroirs";
  return LocalizedText(key, {size, std::to_string(parameters.drawers)});
}

std::vector<FunctionalDimension> DrawerCabinet::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double t = parameters.wallThickness.value;
  if (parameters.part == Part::drawer) {
    const double Wd = parameters.drawerWidth();
    const double hd = parameters.drawerHeight();
    return {dimension({Wd / 2 - t, 0, hd / 2}, {Wd / 2, 0, hd / 2}, Axis::x, View::sectionA, "wallThickness")};
  }
  const double W = parameters.width.value;
  const double H = parameters.height.value;
  const double D = parameters.depth.value;
  const double S = parameters.cellHeight();
  const double cellMiddle = -H / 2 + t + S / 2;
  return {
      dimension({-W / 2, cellMiddle, D}, {-W / 2 + t, cellMiddle, D}, Axis::x, View::top, "wallThickness"),
      dimension({0, -H / 2 + t, D}, {0, -H / 2 + t + S, D}, Axis::y, View::top, std::nullopt),
  };
}

Solid DrawerCabinet::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireBuildable(parameters);
  return parameters.part == Part::cabinet ? cabinet(parameters, profile) : drawer(parameters, profile);
}

}  // namespace zelto
