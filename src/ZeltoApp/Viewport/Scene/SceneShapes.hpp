#pragma once

#include "ZeltoApp/Core/RenderMesh.hpp"

namespace zelto::SceneShapes {

// A sphere of that radius (scene metres) about the origin, faceted.
RenderMesh sphere(float radius);
// A box of those extents (scene metres along x, y, z) centred on the origin.
RenderMesh box(float width, float height, float depth);

}  // namespace zelto::SceneShapes
