#pragma once

#include <memory>
#include <optional>

#include <QUuid>

#include "ZeltoApp/Core/GeneratedModel.hpp"

namespace zelto::testing {

// A closed box from `low` to `high` (model millimetres), outward wound, as the generator would hand
// it to the viewport.
inline Mesh boxMesh(std::array<float, 3> low, std::array<float, 3> high) {
  Mesh mesh;
  for (int i = 0; i < 8; ++i) {
    mesh.vertices.push_back({(i & 1) ? high[0] : low[0], (i & 2) ? high[1] : low[1], (i & 4) ? high[2] : low[2]});
  }
  mesh.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  return mesh;
}

inline GeneratedModel boxModel(std::array<float, 3> low, std::array<float, 3> high,
                               std::optional<PrintFinding::Level> exceedsBed = std::nullopt) {
  GeneratedModel model;
  model.id = QUuid::createUuid();
  const Mesh mesh = boxMesh(low, high);
  model.mesh = std::make_shared<const Mesh>(mesh);
  model.render = std::make_shared<const RenderMesh>(mesh);
  model.bounds = BoundingBox{Vector3D{low[0], low[1], low[2]}, Vector3D{high[0], high[1], high[2]}};
  model.triangleCount = mesh.triangles.size();
  model.isManifold = true;
  if (exceedsBed) {
    model.report.findings.push_back(
        PrintFinding{PrintFinding::Kind::exceedsBed, *exceedsBed, "La pièce dépasse du plateau", "", {}});
  }
  return model;
}

// A cube of that side standing on the bed, centred on the origin in x and y.
inline GeneratedModel cubeModel(float side, std::optional<PrintFinding::Level> exceedsBed = std::nullopt) {
  return boxModel({-side / 2, -side / 2, 0}, {side / 2, side / 2, side}, exceedsBed);
}

}  // namespace zelto::testing
