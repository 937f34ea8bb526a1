#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A rectangle, a half-round or a circle turned about the Z axis through an angle: an arc with flat
// ends, or a full ring or torus. The section's base rests on z = 0. The printer profile changes
// nothing.
struct ProfileRevolution {
  enum class Profile { rectangle, halfRound, circle };
  static constexpr std::array<Profile, 3> allProfiles = {Profile::rectangle, Profile::halfRound, Profile::circle};

  struct Parameters {
    Profile profile;
    Millimeters axisDistance;   // from the axis to the section's inner edge
    Millimeters sectionWidth;   // radial; the diameter of a circle
    Millimeters sectionHeight;  // not used by a circle
    Degrees angle;

    static constexpr auto fields() {
      return std::tuple(recordField("profile", &Parameters::profile, allProfiles),
                        recordField("axisDistance", &Parameters::axisDistance),
                        recordField("sectionWidth", &Parameters::sectionWidth),
                        recordField("sectionHeight", &Parameters::sectionHeight),
                        recordField("angle", &Parameters::angle));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.revolution"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 1; }
  static LocalizedText localizedName() { return "Révolution de profil"; }
  static LocalizedText summary() { return "Section tournée autour d'un axe : arc, anneau ou tore"; }
  static std::string symbolName() { return "rotate.3d"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The section's radial width on the top of the part.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) { return std::nullopt; }
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

std::string_view rawValue(ProfileRevolution::Profile profile);

}  // namespace zelto
