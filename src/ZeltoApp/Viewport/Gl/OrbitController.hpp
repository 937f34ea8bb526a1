#pragma once

#include "ZeltoApp/Viewport/Quaternion.hpp"

namespace zelto {

// The scene's own camera, turned by drags about a target: yaw about the world's vertical, pitch
// about the camera's horizontal, at a distance chosen from the bed's size. The initial pose looks
// along −z from +z.
class OrbitController {
 public:
  static constexpr float radiansPerPixel = 0.008f;
  // Keeps the camera just short of the poles, where its up direction would flip.
  static constexpr float maximumPitch = 1.55f;
  // The camera stands this many bed diagonals from its target.
  static constexpr float diagonalsAway = 1.45f;
  static constexpr float defaultDistance = 0.55f;

  Vector3f target() const { return target_; }
  float distance() const { return distance_; }
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

  void setTarget(Vector3f target) { target_ = target; }
  // Places the camera for a bed of that diagonal (scene metres); a diagonal that is not a positive
  // number keeps the default distance.
  void fitDiagonal(float diagonal);
  // A drag of (dx, dy) pixels: right turns the scene's camera to the left about the target, down
  // raises it.
  void drag(float dx, float dy);
  void reset() { *this = OrbitController(); }

  Quaternion rotation() const;
  Vector3f eye() const { return target_ + rotation().rotate({0, 0, distance_}); }
  Vector3f up() const { return rotation().rotate({0, 1, 0}); }

 private:
  Vector3f target_;
  float distance_ = defaultDistance;
  float yaw_ = 0;
  float pitch_ = 0;
};

}  // namespace zelto
