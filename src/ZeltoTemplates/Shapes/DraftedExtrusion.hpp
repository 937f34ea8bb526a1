#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A circle or a rounded rectangle extruded up from z = 0 with walls leaning inward by a draft
// angle, centred on the Z axis. The printer profile changes nothing.
struct DraftedExtrusion : TemplateDefaults {
  enum class Profile { roundedRectangle, circle };
  static constexpr std::array<Profile, 2> allProfiles = {Profile::roundedRectangle, Profile::circle};

  struct Parameters {
    Profile profile;
    Millimeters width;         // rounded rectangle, along X
    Millimeters depth;         // rounded rectangle, along Y
    Millimeters cornerRadius;  // rounded rectangle
    Millimeters diameter;      // circle
    Millimeters height;
    Degrees draftAngle;  // inward lean of every wall from the vertical

    static constexpr auto fields() {
      return std::tuple(recordField("profile", &Parameters::profile, allProfiles),
                        recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
                        recordField("cornerRadius", &Parameters::cornerRadius),
                        recordField("diameter", &Parameters::diameter), recordField("height", &Parameters::height),
                        recordField("draftAngle", &Parameters::draftAngle));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.drafted"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 1; }
  static LocalizedText localizedName() { return "Extrusion avec dépouille"; }
  static LocalizedText summary() { return "Parois inclinées, profil rond ou rectangle arrondi"; }
  static std::string symbolName() { return "trapezoid.and.line.horizontal"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

std::string_view rawValue(DraftedExtrusion::Profile profile);

}  // namespace zelto
