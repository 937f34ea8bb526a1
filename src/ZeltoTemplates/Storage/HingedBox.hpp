#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A box whose lid turns on a hinge along the back edge: knuckles of the box and of the lid
// alternate behind the back face, and a length of filament or a rod slid through them is the pin.
// An optional snap latch holds the lid shut: a lug on the box's front face clips into a window of
// a tab that hangs from the lid. One solid of two bodies laid out for printing: the box upright,
// the lid upside down 10 mm beyond it along +x.
struct HingedBox {
  struct Parameters {
    Millimeters width;          // outer, along x
    Millimeters depth;          // outer, along y; the hinge is at the back, +y
    Millimeters height;         // of the body, without the lid
    Millimeters wallThickness;  // side walls and floor
    Millimeters lidThickness;   // of the lid plate
    std::int64_t knuckles;      // box and lid together
    Millimeters pinDiameter;    // of the pin slid in after printing
    bool latch;

    static constexpr auto fields() {
      return std::tuple(
          recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
          recordField("height", &Parameters::height), recordField("wallThickness", &Parameters::wallThickness),
          recordField("lidThickness", &Parameters::lidThickness), recordField("knuckles", &Parameters::knuckles),
          recordField("pinDiameter", &Parameters::pinDiameter), recordField("latch", &Parameters::latch));
    }

    // The knuckles' outer radius: the pin's hole and two recommended walls around it.
    Millimeters knuckleRadius(const PrintProfile& profile) const;
    // The length of one knuckle: `knuckles` of them and the clearances between them fill 0.8 of
    // the width. Not finite for no knuckles.
    double knuckleLength(const PrintProfile& profile) const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the builder accepts: none up to the most the form offers.
  static constexpr std::int64_t mostKnuckles = 9;

  static TemplateID id() { return TemplateID("box.hinged"); }
  static TemplateFamily family() { return TemplateFamily::boxes; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Boîte à charnière"; }
  static LocalizedText summary() { return "Couvercle à charnière, axe en filament, fermoir à ergot"; }
  static std::string symbolName() { return "archivebox"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The side wall.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) { return std::nullopt; }
  // Throws GeometryError named "knuckles" for a count outside 0...9, "wallThickness",
  // "lidThickness" or "fitClearance" for a negative measure, and "lidThickness" for a lid as thick
  // as two knuckle diameters.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
