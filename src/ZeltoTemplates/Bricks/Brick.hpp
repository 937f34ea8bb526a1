#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Bricks/BrickGrid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A brick, a plate or a tile of studsX × studsY studs, any number of plates high, hollow with tubes
// underneath or solid, at any scale. A tile (smooth top) is built upside down: its smooth face
// lies on the bed and the underside opens upwards, with nothing to bridge.
struct Brick {
  enum class Top { studs, smooth };
  static constexpr std::array<Top, 2> allTops = {Top::studs, Top::smooth};
  enum class Underside { tubes, solid };
  static constexpr std::array<Underside, 2> allUndersides = {Underside::tubes, Underside::solid};

  struct Parameters {
    std::int64_t studsX;
    std::int64_t studsY;
    std::int64_t plates;  // height in plates; a brick is three
    Top top;
    Underside underside;
    BrickScale scale;
    BrickClutch clutch;

    static constexpr auto fields() {
      return std::tuple(recordField("studsX", &Parameters::studsX), recordField("studsY", &Parameters::studsY),
                        recordField("plates", &Parameters::plates), recordField("top", &Parameters::top, allTops),
                        recordField("underside", &Parameters::underside, allUndersides),
                        recordField("scale", &Parameters::scale, allBrickScales),
                        recordField("clutch", &Parameters::clutch, allBrickClutches));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("bricks.brick"); }
  static TemplateFamily family() { return TemplateFamily::bricks; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Brique"; }
  static LocalizedText summary() { return "Brique, plaque ou tuile à emboîter, au pas de 8 mm"; }
  static std::string symbolName() { return "square.stack.3d.up"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // A tile's dimensions are turned over with it.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the first column of tubes or pins.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "studsX", "studsY" or "plates" for a count outside the form's range.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

  // The turn of a tile: 180° about X, lifted by the height, column by column.
  static std::array<double, 16> tileTurn(double height);
};

std::string_view rawValue(Brick::Top top);
std::string_view rawValue(Brick::Underside underside);

}  // namespace zelto
