#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Mechanisms/ShaftBore.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A knob for a potentiometer or a shaft, standing on z = 0 and centred on the Z axis: a cylinder
// with round vertical flutes for the grip, a blind bore opening underneath and a pointer groove on
// its top along +y, the side the bore's flat faces.
struct RotaryKnob {
  struct Parameters {
    Millimeters diameter;
    Millimeters height;
    std::int64_t flutes;  // 0 for a smooth knob
    bool pointer;
    ShaftProfile shaft;
    Millimeters bore;
    Millimeters flatDepth;
    Millimeters boreDepth;  // from the bottom face

    static constexpr auto fields() {
      return std::tuple(recordField("diameter", &Parameters::diameter), recordField("height", &Parameters::height),
                        recordField("flutes", &Parameters::flutes), recordField("pointer", &Parameters::pointer),
                        recordField("shaft", &Parameters::shaft, allShaftProfiles),
                        recordField("bore", &Parameters::bore), recordField("flatDepth", &Parameters::flatDepth),
                        recordField("boreDepth", &Parameters::boreDepth));
    }

    ShaftBore shaftBore() const { return {shaft, bore, flatDepth}; }

    // Every rule in turn: flutes finer than the nozzle, the bore's depth under the top and the
    // pointer, then the bore's checks against the flutes' bottom.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  struct Metrics {
    Millimeters radius;
    Millimeters fluteRadius;   // 0 for a smooth knob
    double fluteHalfAngle;     // β: half the angle of body circle a flute takes, radians
    Millimeters innerRadius;   // at the flutes' bottom: the material left round the bore
    Millimeters pointerWidth;  // of the groove on the top
  };

  // The pointer groove's depth below the top face.
  static constexpr double pointerDepth = 1;
  // The flute counts the form offers; the builder refuses others.
  static constexpr std::int64_t mostFlutes = 48;

  static Metrics metrics(const Parameters& parameters);
  // The knob's section: the body circle, or with flutes one counter-clockwise contour of ridges
  // and flutes, a ridge centred on +y. Callers bound the flute count.
  static Profile2D outline(const Parameters& parameters);

  static TemplateID id() { return TemplateID("mech.knob"); }
  static TemplateFamily family() { return TemplateFamily::mechanics; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Bouton rotatif"; }
  static LocalizedText summary() { return "Bouton cannelé pour axe à méplat, avec repère"; }
  static std::string symbolName() { return "dial.medium"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The diameter, the height, the bore and its depth.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "flutes" for a count outside the form's range, "boreDepth" for a
  // bore that would reach the top, "bore" for one that reaches the flutes, and the bore's own
  // refusals.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
