#pragma once

#include "ZeltoApp/Viewport/CameraBasis.hpp"
#include "ZeltoApp/Viewport/Quaternion.hpp"
#include "ZeltoApp/Viewport/SixAxis/SixAxisValues.hpp"
#include "ZeltoApp/Viewport/ViewDirection.hpp"

namespace zelto {

// How the user looks at the part: the part and its bed are scaled by `zoom`, turned by `spin` on top
// of the view mode's base orientation and moved by `offset` (scene metres) in front of the scene's
// camera. `orientations` counts requests to face one side, which the viewport animates.
struct ViewportCameraState {
  static constexpr float minimumZoom = 0.2f;
  static constexpr float maximumZoom = 10;
  // A third of a turn per second at full deflection of the 3D mouse.
  static constexpr float sixAxisTurnRate = 2.094395f;
  static constexpr float sixAxisPanRate = 0.8f;

  float zoom = 1;
  Quaternion spin = Quaternion::identity();
  Vector3f offset;
  long long orientations = 0;

  friend bool operator==(const ViewportCameraState&, const ViewportCameraState&) = default;

  // The base of the perspective and section modes: looking down by 0.5 rad from the front right.
  static Quaternion perspectiveBase();
  // The base of the top mode: the model's top, model +Y up on the screen.
  static Quaternion topBase();

  // Multiplies the zoom by a finite positive factor, within 0.2…10.
  void zoomBy(float factor);
  // Turns the part so that `direction` faces the camera with its up direction up on the screen.
  void orient(ViewDirection direction, const CameraBasis& camera, Quaternion base);
  // Orbits by a drag: `horizontal` about the part's shown vertical axis, `vertical` about the
  // screen's horizontal axis (radians).
  void turn(float horizontal, float vertical, const CameraBasis& camera, Quaternion base);
  // One time step of the 3D mouse: translation y zooms, x and z pan, rotations turn about the
  // screen's fixed axes.
  void apply(const SixAxisValues& reading, float elapsed, float panScale);
  // Back to the initial zoom, spin and offset; the orientation count is kept.
  void reset();
};

}  // namespace zelto
