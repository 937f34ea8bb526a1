#include "ZeltoApp/Viewport/TriadGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace zelto {

namespace triadGeometry {
constexpr double positiveArmWidth = 2;
constexpr double negativeArmWidth = 1;
constexpr double negativeArmOpacity = 0.45;
// π rounded down to a 32-bit float, so that a drag across the side never exceeds half a turn.
constexpr float piBelow = 3.1415925f;

std::size_t indexOf(ViewDirection direction) { return static_cast<std::size_t>(direction); }

// The order in which the bubbles are made; equal depths keep it.
constexpr std::array<ViewDirection, 6> bubbleOrder = {ViewDirection::front, ViewDirection::back, ViewDirection::left,
                                                      ViewDirection::right, ViewDirection::top,  ViewDirection::bottom};
}  // namespace triadGeometry

double TriadGeometry::targetDiameter() const { return std::max(bubble_, minimumTarget); }

double TriadGeometry::side() const { return 2 * (arm_ + targetDiameter() / 2); }

TriadPoint TriadGeometry::end(Vector3f axis) const {
  const TriadPoint c = center();
  return {c.x + arm_ * axis.x, c.y - arm_ * axis.y};
}

double TriadGeometry::bubbleOpacity(Vector3f axis) { return (axis.z + 1.0) * 0.45 * 0.5 + 0.55; }

bool TriadGeometry::isPositive(ViewDirection direction) {
  return direction == ViewDirection::right || direction == ViewDirection::back || direction == ViewDirection::top;
}

std::array<TriadArm, 6> TriadGeometry::arms(const TriadAxes& axes) const {
  std::array<TriadArm, 6> arms{};
  for (std::size_t index = 0; index < allViewDirections.size(); ++index) {
    const ViewDirection direction = allViewDirections[index];
    const bool positive = isPositive(direction);
    arms[index] = TriadArm{direction, end(axes[index]),
                           positive ? triadGeometry::positiveArmWidth : triadGeometry::negativeArmWidth,
                           positive ? 1.0 : triadGeometry::negativeArmOpacity};
  }
  std::stable_sort(arms.begin(), arms.end(), [&axes](const TriadArm& a, const TriadArm& b) {
    return axes[triadGeometry::indexOf(a.direction)].z < axes[triadGeometry::indexOf(b.direction)].z;
  });
  return arms;
}

std::array<TriadBubble, 6> TriadGeometry::bubbles(const TriadAxes& axes) const {
  std::array<TriadBubble, 6> bubbles{};
  for (std::size_t index = 0; index < triadGeometry::bubbleOrder.size(); ++index) {
    const ViewDirection direction = triadGeometry::bubbleOrder[index];
    const Vector3f axis = axes[triadGeometry::indexOf(direction)];
    bubbles[index] = TriadBubble{direction, end(axis), bubbleOpacity(axis)};
  }
  std::stable_sort(bubbles.begin(), bubbles.end(), [&axes](const TriadBubble& a, const TriadBubble& b) {
    return axes[triadGeometry::indexOf(a.direction)].z < axes[triadGeometry::indexOf(b.direction)].z;
  });
  return bubbles;
}

std::optional<ViewDirection> TriadGeometry::bubbleAt(TriadPoint point, const TriadAxes& axes) const {
  const double reach = targetDiameter() / 2;
  const std::array<TriadBubble, 6> stacked = bubbles(axes);
  for (auto bubble = stacked.rbegin(); bubble != stacked.rend(); ++bubble) {
    if (std::hypot(point.x - bubble->center.x, point.y - bubble->center.y) <= reach) {
      return bubble->direction;
    }
  }
  return std::nullopt;
}

std::pair<float, float> TriadGeometry::turn(TriadPoint from, TriadPoint to) const {
  const float perPoint = triadGeometry::piBelow / static_cast<float>(side());
  return {static_cast<float>(to.x - from.x) * perPoint, static_cast<float>(to.y - from.y) * perPoint};
}

void TriadDrag::press(TriadPoint point) {
  start_ = point;
  location_.reset();
  dragging_ = false;
}

std::optional<std::pair<float, float>> TriadDrag::move(TriadPoint point, const TriadGeometry& geometry) {
  if (!start_) {
    return std::nullopt;
  }
  if (!dragging_) {
    if (std::hypot(point.x - start_->x, point.y - start_->y) < minimumDistance) {
      return std::nullopt;
    }
    dragging_ = true;
  }
  const TriadPoint previous = location_.value_or(*start_);
  location_ = point;
  return geometry.turn(previous, point);
}

bool TriadDrag::release() {
  const bool click = start_.has_value() && !dragging_;
  start_.reset();
  location_.reset();
  dragging_ = false;
  return click;
}

}  // namespace zelto
