#pragma once

#include <array>

namespace zelto::SceneMapping {

// The one mapping between the model (millimetres, Z up, Y away from a front viewer) and the 3D
// scene (metres, y up): model X stays scene x, model Z becomes scene y, model Y becomes scene -z.
inline std::array<float, 3> scenePoint(const std::array<float, 3>& model) {
  return {0.001f * model[0], 0.001f * model[2], -0.001f * model[1]};
}

// A point of the bed plane (millimetres) on the scene's floor, y = 0.
inline std::array<float, 3> scenePoint(const std::array<float, 2>& bed) {
  return {0.001f * bed[0], 0.0f, -0.001f * bed[1]};
}

// The reverse of `scenePoint`, for picking a scene point back into the model.
inline std::array<float, 3> modelPoint(const std::array<float, 3>& scene) {
  return {1000.0f * scene[0], -1000.0f * scene[2], 1000.0f * scene[1]};
}

}  // namespace zelto::SceneMapping
