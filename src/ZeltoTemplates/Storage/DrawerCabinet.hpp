#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A chest of identical drawers: a cabinet with a column of equal cells, and one drawer that fits
// any of them. One parameter set describes both and `part` picks the piece to build. The cabinet
// lies on its back with its cells open towards +z (x its width, y its height, z its depth); the
// drawer stands upright, open at the top, its front face at -y.
struct DrawerCabinet {
  enum class Part { cabinet, drawer };
  static constexpr std::array<Part, 2> allParts = {Part::cabinet, Part::drawer};

  struct Parameters {
    Part part;
    Millimeters width;          // outer, of the cabinet
    Millimeters depth;          // outer, of the cabinet, front to back
    Millimeters height;         // outer, of the cabinet
    std::int64_t drawers;       // cells stacked one above the other
    Millimeters wallThickness;  // cabinet walls, shelves and back; drawer walls and floor
    Millimeters clearance;      // between a drawer and its cell, on every side
    bool handle;                // a lip on the drawer's front face

    static constexpr auto fields() {
      return std::tuple(recordField("part", &Parameters::part, allParts), recordField("width", &Parameters::width),
                        recordField("depth", &Parameters::depth), recordField("height", &Parameters::height),
                        recordField("drawers", &Parameters::drawers),
                        recordField("wallThickness", &Parameters::wallThickness),
                        recordField("clearance", &Parameters::clearance), recordField("handle", &Parameters::handle));
    }

    // The height of one cell: n cells and n + 1 walls fill the cabinet's height.
    double cellHeight() const;
    // The drawer's outer size: its cell less the clearance at the sides, the back and the top.
    double drawerWidth() const;
    double drawerLength() const;
    double drawerHeight() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the form offers; the builder refuses others.
  static constexpr std::int64_t mostDrawers = 6;

  static TemplateID id() { return TemplateID("storage.drawers"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Caisson à tiroirs"; }
  static LocalizedText summary() { return "Caisson à cases et tiroirs identiques, à imprimer à part"; }
  static std::string symbolName() { return "cabinet"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  // Names the cabinet's outer size for both pieces.
  static LocalizedText shortDescription(const Parameters& parameters);
  // The drawer's wall; the cabinet's left wall and the height of its first cell, on its front.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) { return std::nullopt; }
  // Throws GeometryError named "drawers" for a count outside 1...6, and "wallThickness" or
  // "clearance" for a negative measure.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

std::string_view rawValue(DrawerCabinet::Part part);

}  // namespace zelto
