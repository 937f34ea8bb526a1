#pragma once

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto {

// Throws ExportError unless every mesh file can hold `mesh` as it is: at most 2³² − 1 triangles,
// every index naming a vertex, every coordinate finite and below 10¹⁴ mm in magnitude (3MF
// numbers are written through a 64-bit count of ten-thousandths).
void requireExportable(const Mesh& mesh);

}  // namespace zelto
