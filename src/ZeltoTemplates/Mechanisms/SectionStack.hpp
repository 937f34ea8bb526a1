#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// Turning parts drawn as a stack of sections instead of cut by Booleans: the rings, bottom first,
// follow `profile` point for point, the first lying on z = 0 in the shape of `profile`. A bevel
// above 0 bevels the bed edges at 45°: the profile inset by `bevel` becomes the ring on z = 0 and
// the first ring rises to z = `bevel`, below the second ring (the caller's bound). This is the
// bevel the kernel's chamfer makes, without the Booleans that cost it most of a second on a gear;
// the kernel's chamfer still makes it when the inset would turn over a triangle of the bed.
// Throws GeometryError "distance" when the inset loses a point or crosses itself, and the
// stitching's errors.
Solid stackedSections(std::vector<Solid::Ring> rings, const Profile2D& profile, Millimeters bevel);

// `section` extruded from z = 0 to `height` as a stack of two sections, bevelled on the bed by
// `bevel` as `stackedSections` does. Throws its GeometryError.
Solid stackedPrism(const Profile2D& section, Millimeters height, Millimeters bevel);

// The segments of an arc of `span` radians on a circle of `radius`: its share of the standard
// circle's, at least 1 (for a span that is not a number too) and at most the whole circle's.
std::int64_t standardArcSegments(Millimeters radius, double span);

// The radius of a round part's rim up its height, as (z, r) pairs from z = 0 to the top.
using RimProfile = std::vector<std::pair<double, double>>;

// Appends the inner half of a round groove of radius `grooveRadius` centred on the rim circle of
// `rimRadius` at height `centre`, from its bottom to its top: the standard circle of the groove's
// section from angle 0, as the standard torus of the same radii is faceted.
void appendHalfRoundGroove(RimProfile& rim, Millimeters rimRadius, Millimeters grooveRadius, Millimeters centre);

// A round part drawn as a stack of sections: at every height of `rim` the standard circle of
// `outerRadius`, scaled to that height's radius, around the `holes` (clockwise, the same at every
// height), bevelled on the bed as `stackedSections` does. Throws its GeometryError.
Solid stackedRim(const RimProfile& rim, Millimeters outerRadius, const std::vector<Profile2D::Contour>& holes,
                 Millimeters bevel);

}  // namespace zelto
