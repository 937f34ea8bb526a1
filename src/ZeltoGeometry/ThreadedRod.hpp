#pragma once

#include <cstdint>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// How an externally threaded rod with the ISO metric basic profile is built: one cross-section
// extruded along z with one full turn of twist per pitch, so that the crest at angle α lies at the
// heights α·pitch/2π (a right-hand thread).
struct ThreadedRod {
  Profile2D crossSection;
  Millimeters length;
  Degrees twist;
  std::int32_t divisions = 0;  // 24 sections per turn

  // Checks the parameters and lays the rod out. The crest radius is diameter/2 + radialOffset and
  // every radius of the profile moves with it. Throws GeometryError.
  static ThreadedRod layout(Millimeters diameter, Millimeters pitch, Millimeters length, Millimeters radialOffset,
                            const Tessellation& tessellation);
};

}  // namespace zelto
