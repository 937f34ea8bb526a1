#pragma once

#include <cstdint>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// The solid to subtract for a printed round hole on the Z axis, from z = `bottom` to
// z = `bottom` + `height`. The nominal diameter is widened by the profile's hole compensation; with
// polyholes the hole is a prism of round(4 r) sides (at least 3) whose flats touch the widened
// circle, so it is nowhere narrower, otherwise a cylinder of the standard tessellation.
//
// Throws GeometryError named "diameter" when the widened radius is not strictly positive, and the
// primitives' errors for the height.
Solid roundHole(Millimeters diameter, Millimeters height, Millimeters bottom, const PrintProfile& profile);

// The section of `roundHole`'s cutter around the origin, counter-clockwise, point for point: for
// parts drawn face by face, whose faces carry the hole instead of having it cut. Throws as
// `roundHole` does for the diameter.
Profile2D roundHoleSection(Millimeters diameter, const PrintProfile& profile);

// The cutter that builders place themselves: `roundHole` from z = -1 to z = `height` - 1, so that a
// hole opening at z = 0 begins 1 mm outside the part. Callers move it into place without lowering
// it again: height t + 2 passes through t mm of material, height depth + 1 makes a blind hole of
// that depth opening underneath.
Solid compensatedHole(Millimeters diameter, Millimeters height, const PrintProfile& profile);

// The side count of a polyhole of radius `radius`: round(4 r), halves away from zero, within
// 3...1024 (3 for a radius that is not a number).
std::int64_t polyholeSides(Millimeters radius);

// How far from its axis a round hole of nominal `diameter` is cut with `profile`: the widened
// radius, or with polyholes the prism's circumradius, whose corners reach past that circle. The
// wall left around a hole is measured to this reach. Not checked: a radius that is not strictly
// positive comes back as it is.
Millimeters holeReach(Millimeters diameter, const PrintProfile& profile);

// Whether a round hole of nominal `holeDiameter`, cut with `profile`, leaves no material between
// its axis and a flat side `room` away: its reach, polyhole corners included, is not inside that
// side. For two equal holes side by side, `room` is half the distance between their axes. Every
// wall rule about a compensated hole comes down to this.
bool holeReachesSide(Millimeters room, Millimeters holeDiameter, const PrintProfile& profile);

// Whether a round hole of nominal `holeDiameter`, cut with `profile`, reaches the side of a round
// body of `outerDiameter` around it (a cylinder of the standard tessellation, whose flats lie
// inside its circle): polyhole corners then cut the part apart, though its nominal wall looked
// sound.
bool holeLeavesNoWall(Millimeters outerDiameter, Millimeters holeDiameter, const PrintProfile& profile);

// The same for a hole midway between two flat sides `acrossFlats` apart: a square or hexagonal
// body, or a band.
bool holeLeavesNoWallBetweenFlats(Millimeters acrossFlats, Millimeters holeDiameter, const PrintProfile& profile);

}  // namespace zelto
