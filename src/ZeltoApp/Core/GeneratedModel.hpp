#pragma once

#include <cstddef>
#include <memory>

#include <QUuid>

#include "ZeltoApp/Core/RenderMesh.hpp"
#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoPrintCheck/PrintReport.hpp"

namespace zelto {

// One generated part. The meshes are shared and never change, so the model is handed between the
// workspace, the viewport, measuring and export without copying them. `mesh` is always the whole
// part; `render` is what the viewport draws (the cut part in the section view). Two models are the
// same model only when their ids are equal.
struct GeneratedModel {
  QUuid id;
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const RenderMesh> render;
  BoundingBox bounds;
  CubicMillimeters volume;
  std::size_t triangleCount = 0;
  bool isManifold = false;
  PrintReport report;
  bool animated = false;

  friend bool operator==(const GeneratedModel& a, const GeneratedModel& b) { return a.id == b.id; }
};

}  // namespace zelto
