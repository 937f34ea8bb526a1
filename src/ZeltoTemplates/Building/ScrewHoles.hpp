#pragma once

#include <optional>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// The head diameter of a countersunk machine screw at its top face (ISO 7046, theoretical): the
// width a 90° countersink must reach at the face it opens on.
Millimeters countersunkHeadDiameter(MetricSize size);

// How far below its face a 90° countersink for `size` reaches down to a clearance hole of
// `holeDiameter`: half the difference of the two diameters.
Millimeters countersinkDepth(MetricSize size, Millimeters holeDiameter);

// The way of a screw of `size` up the Z axis through a part, as the cutters to subtract: the
// printed clearance hole of nominal `holeDiameter` from below z = 0; with `countersunk` a 90°
// countersink that reaches the head's diameter at height `seat`; above the seat a counterbore of
// nominal diameter `counterbore` when there is one, otherwise the countersink widening on to `top`;
// everything ends at `top`, which lies above the part. Every diameter is widened by the profile's
// hole compensation.
//
// Without polyholes the way is one revolution, its circles as finely divided as its widest one;
// with them the hole and the counterbore are polyholes and the countersink a cone of its own that
// starts inside the hole. Cutters that only touch one another along a face or an edge would make
// the Boolean settle each contact exactly, many times slower, so none do. Throws the revolution's
// and the holes' GeometryError.
std::vector<Solid> screwHoleCutters(MetricSize size, Millimeters holeDiameter, bool countersunk, Millimeters seat,
                                    std::optional<Millimeters> counterbore, Millimeters top,
                                    const PrintProfile& profile);

// Whether the way of a screw that `screwHoleCutters` cuts with the same arguments leaves no material
// between its axis and a flat side `room` away: its widest cutter inside the part reaches that side.
// The hole and the counterbore reach as printed holes do (`holeReachesSide`); the countersink is a
// cone of the standard tessellation even among polyholes, so its corners lie on the compensated
// head's circle. Checked against the nearest side of the face the way opens on, where it is widest.
bool screwWayReachesSide(Millimeters room, MetricSize size, Millimeters holeDiameter, bool countersunk,
                         std::optional<Millimeters> counterbore, const PrintProfile& profile);

}  // namespace zelto
