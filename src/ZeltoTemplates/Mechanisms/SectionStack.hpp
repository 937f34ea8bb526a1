#pragma once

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

}  // namespace zelto
