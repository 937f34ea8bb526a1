#include "ZeltoTemplates/Storage/BatteryTray.hpp"

#include <algorithm>
#include <string>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Cell = BatteryTray::Cell;

constexpr ClosedRange<std::int64_t> columnsRange{1, BatteryTray::mostColumns};
constexpr ClosedRange<std::int64_t> rowsRange{1, BatteryTray::mostRows};

}  // namespace

std::string_view rawValue(Cell cell) {
  switch (cell) {
    case Cell::aaa:
      return "aaa";
    case Cell::aa:
      return "aa";
    case Cell::c:
      return "c";
    case Cell::d:
      return "d";
    case Cell::nineVolt:
      return "nineVolt";
    case Cell::cr2032:
      return "cr2032";
  }
  return "aa";
}

BatteryTray::CellMeasures BatteryTray::measures(Cell cell) {
  switch (cell) {
    case Cell::aaa:
      return {true, 10.5, 10.5, 44.5};
    case Cell::aa:
      return {true, 14.5, 14.5, 50.5};
    case Cell::c:
      return {true, 26.2, 26.2, 50};
    case Cell::d:
      return {true, 34.2, 34.2, 61.5};
    case Cell::nineVolt:
      return {false, 26.5, 17.5, 48.5};
    case Cell::cr2032:
      return {true, 20, 20, 3.2};
  }
  return {true, 14.5, 14.5, 50.5};
}

LocalizedText BatteryTray::label(Cell cell) {
  switch (cell) {
    case Cell::aaa:
      return "AAA";
    case Cell::aa:
      return "AA";
    case Cell::c:
      return "C";
    case Cell::d:
      return "D";
    case Cell::nineVolt:
      return "9 V";
    case Cell::cr2032:
      return "CR2032";
  }
  return "AA";
}

ParameterSchema BatteryTray::schema() {
  const char* batterySection = "Piles";
  const char* sizeSection = "Dimensions";
  std::vector<ChoiceOption> options;
  for (const Cell cell : allCells) {
    options.emplace_back(std::string(rawValue(cell)), label(cell));
  }
  return ParameterSchema({
      ParameterField("cell", "Pile", "Format des piles à ranger.", Kind::choice(std::move(options), "aa"),
                     batterySection),
      ParameterField("columns", "Colonnes", "Nombre d'alvéoles en largeur.", Kind::integer(columnsRange, 4),
                     batterySection),
      ParameterField("rows", "Rangées", "Nombre d'alvéoles en profondeur.", Kind::integer(rowsRange, 2),
                     batterySection),
      ParameterField("pocketDepth", "Profondeur des alvéoles", "Profondeur où s'enfonce chaque pile.",
                     Kind::length({2, 60}, 0.5, 20), sizeSection),
      ParameterField("clearance", "Jeu", "Jeu ajouté autour de chaque pile.", Kind::length({0.1, 2}, 0.05, 0.5),
                     sizeSection),
  });
}

std::vector<BatteryTray::Parameters> BatteryTray::examples() {
  return {
      {Cell::aa, 4, 2, 20, 0.5},
      {Cell::aaa, 6, 2, 18, 0.4},
      {Cell::cr2032, 4, 1, 2.5, 0.5},
      {Cell::nineVolt, 3, 1, 20, 0.6},
  };
}

std::vector<ValidationIssue> BatteryTray::Parameters::validationIssues(const PrintProfile&) const {
  if (pocketDepth > measures(cell).height) {
    return {{"pocketDepth", "Alvéoles plus profondes que la pile : elle ne dépassera pas pour la saisir.",
             ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText BatteryTray::shortDescription(const Parameters& parameters) {
  return LocalizedText("Plateau pour %lld piles %@",
                       {countProductText(parameters.columns, parameters.rows), label(parameters.cell).string()});
}

Solid BatteryTray::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireCount(parameters.columns, columnsRange, "columns");
  requireCount(parameters.rows, rowsRange, "rows");
  const CellMeasures cell = measures(parameters.cell);
  const Millimeters p = parameters.pocketDepth;
  const Millimeters c = parameters.clearance;
  // Webs and outer walls of three nozzle lines.
  const Millimeters w = profile.recommendedWall();
  const Millimeters pocketX = cell.footprintX + 2 * c;
  const Millimeters pocketY = cell.footprintY + 2 * c;
  const Millimeters pitchX = pocketX + w;
  const Millimeters pitchY = pocketY + w;
  const Millimeters trayX = w + static_cast<double>(parameters.columns) * pitchX;
  const Millimeters trayY = w + static_cast<double>(parameters.rows) * pitchY;
  const Millimeters cornerRadius = 2 * w;

  const Profile2D outline = Profile2D::roundedRectangle(trayX, trayY, cornerRadius, Tessellation::standard);
  const Solid body = Solid::extrude(outline, p + floorThickness);
  // Pockets are cut 1 mm above the top. Their play is the template's own: neither the profile's
  // hole compensation nor polyholes apply.
  const Solid cutter =
      cell.round ? Solid::cylinder(pocketX / 2, p + 1, Tessellation::standard) : Solid::box(pocketX, pocketY, p + 1);
  std::vector<Solid> pockets;
  pockets.reserve(static_cast<std::size_t>(parameters.columns * parameters.rows));
  for (std::int64_t i = 0; i < parameters.columns; ++i) {
    for (std::int64_t j = 0; j < parameters.rows; ++j) {
      const Millimeters x = pocketX / 2 + (w - trayX / 2 + static_cast<double>(i) * pitchX);
      const Millimeters y = pocketY / 2 + (w - trayY / 2 + static_cast<double>(j) * pitchY);
      pockets.push_back(cutter.translated(x, y, floorThickness));
    }
  }
  const Solid tray = body.subtracting(pockets);
  // The bevel stays within the floor under the pockets and within half the rounded corners.
  const Millimeters chamfer = std::min({profile.edgeRadius, Millimeters(floorThickness / 2), cornerRadius / 2});
  return chamferingBottom(tray, chamfer);
}

}  // namespace zelto
