// The threaded rod as a solid: its laid-out cross-section extruded with one turn of twist per
// pitch.

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/ThreadedRod.hpp"

namespace zelto {

Solid Solid::threadedRod(Millimeters diameter, Millimeters pitch, Millimeters length, Millimeters radialOffset,
                         const Tessellation& tessellation) {
  const ThreadedRod rod = ThreadedRod::layout(diameter, pitch, length, radialOffset, tessellation);
  return extrude(rod.crossSection, rod.length, rod.twist, {1.0, 1.0}, rod.divisions);
}

}  // namespace zelto
