#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A flower pot on the Z axis, printed upright, whose walls flare outwards; round, square or
// hexagonal, with drain holes through its floor and, on request, its saucer as a second body beside
// it towards +x and +y, 10 mm clear of the rim. The saucer's four low ribs lift the pot so that
// water leaves the holes.
struct Planter {
  enum class Shape { round, square, hexagon };
  static constexpr std::array<Shape, 3> allShapes{Shape::round, Shape::square, Shape::hexagon};

  struct Parameters {
    Shape shape;
    Millimeters diameter;  // outer size at the rim: diameter, side or across flats
    Millimeters height;
    Degrees taper;  // outward lean of the walls from the vertical
    Millimeters wallThickness;
    Millimeters floorThickness;
    std::int64_t drainHoles;  // 0 makes a cache-pot
    bool saucer;

    static constexpr auto fields() {
      return std::tuple(recordField("shape", &Parameters::shape, allShapes),
                        recordField("diameter", &Parameters::diameter), recordField("height", &Parameters::height),
                        recordField("taper", &Parameters::taper),
                        recordField("wallThickness", &Parameters::wallThickness),
                        recordField("floorThickness", &Parameters::floorThickness),
                        recordField("drainHoles", &Parameters::drainHoles), recordField("saucer", &Parameters::saucer));
    }

    // The outer size at the bed.
    double bottomSize() const;
    // The cavity's size on the floor.
    double innerFloorSize() const;
    // The radius of the circle the drain holes stand on.
    double drainCircle() const;
    // The drain holes' centres: one in the middle, or evenly on the drain circle from +y on.
    // Callers bound `drainHoles`.
    std::vector<Point2D> holeCentres() const;
    // The square's corner radius at the bed, large enough for the cavity to keep every corner.
    double cornerRadius() const;
    // The outline at the bed, before any bevel.
    Profile2D baseOutline() const;
    // The gap between the pot's foot and the saucer's rim.
    double saucerGap() const;

    // Every rule that fails, in order.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("home.planter"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Pot de fleurs"; }
  static LocalizedText summary() { return "Pot évasé à trous d'écoulement, avec sa soucoupe"; }
  static std::string symbolName() { return "leaf"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The wall, the floor, the drain holes and the height.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the axis and the first ring hole.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "drainHoles" for a count outside 0...12 and named "taper" when the
  // flare leaves no floor.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

// "round", "square" or "hexagon".
std::string_view rawValue(Planter::Shape shape);

}  // namespace zelto
