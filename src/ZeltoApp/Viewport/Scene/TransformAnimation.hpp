#pragma once

#include "ZeltoApp/Viewport/Quaternion.hpp"

namespace zelto {

// Scale, then rotation, then translation, relative to a node's parent.
struct SceneTransform {
  Vector3f scale{1, 1, 1};
  Quaternion rotation = Quaternion::identity();
  Vector3f translation;

  friend bool operator==(const SceneTransform&, const SceneTransform&) = default;

  Vector3f apply(Vector3f point) const {
    return rotation.rotate({point.x * scale.x, point.y * scale.y, point.z * scale.z}) + translation;
  }
  Vector3f applyToDirection(Vector3f direction) const {
    return rotation.rotate({direction.x * scale.x, direction.y * scale.y, direction.z * scale.z});
  }
  Vector3f applyInverse(Vector3f point) const { return applyInverseToDirection(point - translation); }
  // Not normalised: a ray keeps its parameter through the inverse.
  Vector3f applyInverseToDirection(Vector3f direction) const {
    const Vector3f turned = rotation.conjugate().rotate(direction);
    return {turned.x / scale.x, turned.y / scale.y, turned.z / scale.z};
  }

  // This transform applied after `inner` (uniform scales only, which is all the scene uses).
  SceneTransform operator*(const SceneTransform& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y, scale.z * inner.scale.z},
            (rotation * inner.rotation).normalized(),
            apply(inner.translation)};
  }
};

enum class TimingCurve { easeInOut, easeOut };

// A transform moving from `from` to `to` over `duration` seconds from `start` (steady clock).
struct TransformAnimation {
  SceneTransform from;
  SceneTransform to;
  double start = 0;
  double duration = 0;
  TimingCurve curve = TimingCurve::easeInOut;

  // The eased fraction of the way at `now`, 0…1.
  float progressAt(double now) const {
    if (!(duration > 0) || now >= start + duration) {
      return 1;
    }
    const double t = now <= start ? 0 : (now - start) / duration;
    const double eased =
        curve == TimingCurve::easeOut ? 1 - (1 - t) * (1 - t) : (t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t));
    return static_cast<float>(eased);
  }

  bool isFinishedAt(double now) const { return !(duration > 0) || now >= start + duration; }

  SceneTransform valueAt(double now) const {
    const float p = progressAt(now);
    if (p >= 1) {
      return to;
    }
    return {from.scale + (to.scale - from.scale) * p, Quaternion::slerp(from.rotation, to.rotation, p),
            from.translation + (to.translation - from.translation) * p};
  }
};

}  // namespace zelto
