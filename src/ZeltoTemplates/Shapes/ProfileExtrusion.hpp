#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A regular polygon, a star, a rounded rectangle or an oblong extruded straight up from z = 0,
// centred on the Z axis. Every field is kept whatever the profile; those the profile does not use
// change neither the part nor its text.
struct ProfileExtrusion : TemplateDefaults {
  enum class Profile { polygon, star, roundedRectangle, oblong };
  static constexpr std::array<Profile, 4> allProfiles = {Profile::polygon, Profile::star, Profile::roundedRectangle,
                                                         Profile::oblong};

  struct Parameters {
    Profile profile;
    std::int64_t sides;         // of the polygon, or points of the star
    Millimeters diameter;       // through the polygon's corners or the star's points
    Millimeters innerDiameter;  // through the star's notches
    Millimeters width;          // rounded rectangle and oblong, along X
    Millimeters depth;          // rounded rectangle and oblong, along Y
    Millimeters cornerRadius;   // rounded rectangle
    Millimeters height;

    static constexpr auto fields() {
      return std::tuple(
          recordField("profile", &Parameters::profile, allProfiles), recordField("sides", &Parameters::sides),
          recordField("diameter", &Parameters::diameter), recordField("innerDiameter", &Parameters::innerDiameter),
          recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
          recordField("cornerRadius", &Parameters::cornerRadius), recordField("height", &Parameters::height));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.extrusion"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 1; }
  static LocalizedText localizedName() { return "Extrusion de profil"; }
  static LocalizedText summary() { return "Polygone, étoile, rectangle arrondi ou oblong extrudé"; }
  static std::string symbolName() { return "square.stack.3d.up"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

std::string_view rawValue(ProfileExtrusion::Profile profile);

}  // namespace zelto
