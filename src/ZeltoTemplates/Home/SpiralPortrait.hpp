#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A picture drawn by one Archimedean spiral line on a thin disc: the line is wide where the picture
// is dark and thin where it is light. The part lies flat, the picture upright seen from above with
// its top towards +y; without the base the spiral alone is the part.
struct SpiralPortrait {
  struct Parameters {
    Millimeters diameter;
    Millimeters turnSpacing;
    Millimeters lineHeight;
    bool base;
    Millimeters baseThickness;
    std::int64_t zoom;     // percent of the picture's shorter side the disc shows, inverted
    std::int64_t offsetX;  // percent of the horizontal margin, towards the right
    std::int64_t offsetY;  // percent of the vertical margin, upwards

    static constexpr auto fields() {
      return std::tuple(
          recordField("diameter", &Parameters::diameter), recordField("turnSpacing", &Parameters::turnSpacing),
          recordField("lineHeight", &Parameters::lineHeight), recordField("base", &Parameters::base),
          recordField("baseThickness", &Parameters::baseThickness), recordField("zoom", &Parameters::zoom),
          recordField("offsetX", &Parameters::offsetX), recordField("offsetY", &Parameters::offsetY));
    }

    // Where the line starts resting: the base's top, or the bed without a base.
    double lineBottom() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The circle of the picture the disc shows, in grid cells (x to the right, y down).
  struct Framing {
    double x;
    double y;
    double diameter;
    friend bool operator==(const Framing&, const Framing&) = default;
  };

  // One sample of the line: its centre and the line's width there.
  struct LineSample {
    double x;
    double y;
    double width;
  };

  // Samples never exceed this count, whatever the values: it bounds every portrait's mesh.
  static constexpr std::int64_t maximumSamples = 16'384;

  static TemplateID id() { return TemplateID("home.spiralPortrait"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Portrait en spirale"; }
  static LocalizedText summary() { return "Une spirale dont le trait s'épaissit là où la photo est sombre"; }
  static std::string symbolName() { return "person.crop.circle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Diameter, base thickness with a base, and the line's height where the first turn crosses the
  // section.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);

  // A drawn face, shown and built until the user gives a photograph.
  static LuminanceGrid demoImage();

  // The crop circle that stored values frame in `image`, completed with the form's defaults first;
  // nothing when they do not decode or when the zoom or an offset lies outside its range.
  static std::optional<Framing> framing(const ParameterValues& values, const LuminanceGrid& image);

  // The line's samples from its inner end outwards. Throws GeometryError invalidParameter for a zoom
  // or offset outside its range, or a spacing too tight for the diameter to sample.
  static std::vector<LineSample> line(const Parameters& parameters, const LuminanceGrid& image,
                                      const PrintProfile& profile);

  static Solid makeSolid(const Parameters& parameters, const LuminanceGrid& image, const PrintProfile& profile);
};

}  // namespace zelto
