#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A desk stand for a phone, one side profile extruded across its width (x) and standing on its
// base: a front lip, a groove for the phone's edge, a back rest leaning back at `angle` from the
// base and a vertical rear strut that closes a triangle under it, so that it never tips backwards.
// An optional slot through the lip and the groove floor lets a charging cable pass under the phone.
struct PhoneStand {
  struct Parameters {
    Millimeters width;  // across, along x
    Degrees angle;      // of the back rest with the base
    Millimeters height;
    Millimeters phoneThickness;  // in its case; the groove is 1 mm wider
    Millimeters lipHeight;       // above the groove floor
    Millimeters thickness;       // of base, lip, back rest and strut
    bool slot;
    Millimeters slotWidth;

    static constexpr auto fields() {
      return std::tuple(
          recordField("width", &Parameters::width), recordField("angle", &Parameters::angle),
          recordField("height", &Parameters::height), recordField("phoneThickness", &Parameters::phoneThickness),
          recordField("lipHeight", &Parameters::lipHeight), recordField("thickness", &Parameters::thickness),
          recordField("slot", &Parameters::slot), recordField("slotWidth", &Parameters::slotWidth));
    }

    // The side profile's measures along y, from the front of the lip (profile coordinates).
    struct Measures {
      double grooveFront;  // y1, the back of the lip
      double grooveBack;   // y2, the foot of the back rest
      double restTop;      // yf, the top of the back rest's front face
      double depth;        // y3, the base's depth
    };
    Measures measures() const;
    // Whether the triangle under the back rest is tall enough (2 mm) to be left open.
    bool hasOpenTriangle() const;

    // Every rule that fails, in order.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("home.phonestand"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Support de téléphone"; }
  static LocalizedText summary() { return "Dossier incliné, rainure et passage de câble"; }
  static std::string symbolName() { return "iphone"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The groove, the lip and the height, in the section plane.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through full material: the middle, or halfway between the slot and the side with a slot.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
