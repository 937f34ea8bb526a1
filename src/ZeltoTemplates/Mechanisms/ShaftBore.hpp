#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto {

// How a turning part grips its shaft: a plain round bore, a bore with a flat (a D shaft, as on
// motors and potentiometers) or a bore with the hub groove of a parallel key.
enum class ShaftProfile { round, dFlat, keyway };
inline constexpr std::array<ShaftProfile, 3> allShaftProfiles = {ShaftProfile::round, ShaftProfile::dFlat,
                                                                 ShaftProfile::keyway};

// "round", "dFlat" or "keyway".
std::string_view rawValue(ShaftProfile profile);

// The bore of every turning part, from the three fields "shaft", "bore" and "flatDepth" that each
// of them carries: the form's fields, the cutters, how far the cut reaches and the checks of the
// wall around it. The bore stands on the Z axis; its flat and its keyway face +y.
struct ShaftBore {
  ShaftProfile shaft;
  Millimeters bore;       // the shaft's nominal diameter
  Millimeters flatDepth;  // taken off the shaft's diameter by its flat; ignored for other shafts

  // The groove of a parallel key in the hub (DIN 6885-1): its width b and its depth t2 measured
  // from the bore's surface.
  struct HubGroove {
    Millimeters width;
    Millimeters depth;
    friend bool operator==(const HubGroove&, const HubGroove&) = default;
  };

  // The standard groove for a bore from 6 to 50 mm; nothing outside, where the table stops.
  static std::optional<HubGroove> hubGroove(Millimeters bore);

  // Whether the cutters include a key groove: a keyed bore the table has a groove for.
  bool hasKeyGroove() const { return shaft == ShaftProfile::keyway && hubGroove(bore).has_value(); }

  // The three fields, in the section "Alésage", in the form's order. The bore's range, step and
  // default and the other defaults are the template's own.
  static std::vector<ParameterField> fields(ClosedRange<double> boreRange, double boreStep, Millimeters boreDefault,
                                            ShaftProfile shaftDefault, Millimeters flatDepthDefault);

  // What to subtract, in one batch, for a bore from z = -1 to z = `top`: the printed round hole,
  // cut down to the flat for a D shaft, and for a keyed bore a second cutter for the groove. A key
  // is cut only where the table has one; the checks refuse a keyway on a bore under 6 mm.
  // Throws the printed hole's GeometryError ("diameter") when compensation shrinks it to nothing.
  std::vector<Solid> cutters(Millimeters top, const PrintProfile& profile) const;

  // The same cut in plan, counter-clockwise, point for point the outline of the cutters' section:
  // a part drawn from sections takes it as its hole instead of a Boolean. Without `withKeyGroove`
  // a keyed bore gives its round hole only. Throws GeometryError "diameter" as the cutters do, and
  // "flatDepth" for a flat that leaves nothing of the hole.
  Profile2D::Contour section(const PrintProfile& profile, bool withKeyGroove = true) const;

  // For a part drawn with the bore as a hole of its sections: the hole to draw, clockwise, and
  // then the key groove that it left out under a bevel of `bevel` (as in `cutInto`), cut up to
  // `top` after the bevel. The part comes back as it is when nothing was left out.
  Profile2D::Contour drawnHole(Millimeters bevel, const PrintProfile& profile) const;
  Solid cuttingKeyGrooveLeftOut(const Solid& part, Millimeters top, Millimeters bevel,
                                const PrintProfile& profile) const;

  // `body` with `others` and the bore cut away in one batch, its bed edges bevelled by `bevel`.
  // A key groove is cut after the bevel: where its sides meet the faceted hole they leave edges
  // too short to survive the bevel's inset, which would refuse the whole part.
  Solid cutInto(const Solid& body, std::vector<Solid> others, Millimeters top, Millimeters bevel,
                const PrintProfile& profile) const;

  // The same cut as `cutters`, the bore drawn from its section as one solid instead of a hole cut
  // down to its flat by a Boolean, its edge on the bed flared at 45° by `bevel` as the bottom
  // chamfer would bevel it (the key groove, a second cutter, stays sharp as in `cutInto`). A part
  // that bevels its outline alone cuts its bore with these. Throws GeometryError as `section`.
  std::vector<Solid> drawnCutters(Millimeters top, Millimeters bevel, const PrintProfile& profile) const;

  // How far from the axis the cut goes, as printed: the reach of the round hole, or the corner of
  // the key groove when that lies further out. Walls around the bore are measured to it.
  Millimeters reach(const PrintProfile& profile) const;

  // Appends the bore's checks, in their order, with `limit` the radius of the material around
  // the bore.
  void appendIssues(Millimeters limit, const PrintProfile& profile, std::vector<ValidationIssue>& issues) const;

  // The nominal diameter across the bore at height `z`, for section A-A.
  FunctionalDimension dimension(Millimeters z) const;
};

}  // namespace zelto
