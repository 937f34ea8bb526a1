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

// A straight bar of an angle, channel, tee, I-beam or square-tube section cut to length, centred
// on the Z axis on the bed: the first three lie along X on their widest face, the I-beam and the
// square tube stand on end.
struct StructuralProfile : TemplateDefaults {
  enum class Section { angle, channel, tee, iBeam, squareTube };
  static constexpr std::array<Section, 5> allSections = {Section::angle, Section::channel, Section::tee, Section::iBeam,
                                                         Section::squareTube};

  struct Parameters {
    Section section;
    Millimeters width;      // of the section; the side of a square tube
    Millimeters height;     // of the section; not used by a square tube
    Millimeters thickness;  // of the flanges, the web or the wall
    Millimeters length;

    static constexpr auto fields() {
      return std::tuple(recordField("section", &Parameters::section, allSections),
                        recordField("width", &Parameters::width), recordField("height", &Parameters::height),
                        recordField("thickness", &Parameters::thickness), recordField("length", &Parameters::length));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.section"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 1; }
  static LocalizedText localizedName() { return "Profilé"; }
  static LocalizedText summary() { return "Cornière, U, T, I ou tube carré à longueur"; }
  static std::string symbolName() { return "l.square"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

std::string_view rawValue(StructuralProfile::Section section);

}  // namespace zelto
