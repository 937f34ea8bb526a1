#pragma once

// The Gridfinity bins the drawing benchmarks measure.

#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

namespace zelto::benchmarks {

// The form's defaults: 2 × 1 cells, 3 units high.
inline GridfinityBin::Parameters defaultBin() { return GridfinityBin::examples().front(); }

inline GridfinityBin::Parameters largeBin() {
  GridfinityBin::Parameters parameters = defaultBin();
  parameters.unitsX = 6;
  parameters.unitsY = 6;
  parameters.unitsZ = 6;
  return parameters;
}

}  // namespace zelto::benchmarks
