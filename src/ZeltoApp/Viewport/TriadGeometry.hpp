#pragma once

#include <array>
#include <optional>
#include <utility>

#include "ZeltoApp/Viewport/Vector3f.hpp"
#include "ZeltoApp/Viewport/ViewDirection.hpp"

namespace zelto {

// A point of the triad, in its own coordinates (y down).
struct TriadPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const TriadPoint&, const TriadPoint&) = default;
};

// The shown direction of each side, in the order of `allViewDirections`: x to the right of the
// screen, y up, z towards the viewer.
using TriadAxes = std::array<Vector3f, 6>;

// One arm from the centre to a side's end.
struct TriadArm {
  ViewDirection direction;
  TriadPoint end;
  double width = 0;
  double opacity = 0;
};

// One clickable bubble at a side's end.
struct TriadBubble {
  ViewDirection direction;
  TriadPoint center;
  double opacity = 0;
};

// Where the orientation triad draws its arms and bubbles for the shown axes, at its arm length and
// bubble diameter.
class TriadGeometry {
 public:
  // The smallest side of a bubble's clickable circle, whatever its drawn size.
  static constexpr double minimumTarget = 28;

  TriadGeometry(double arm, double bubble) : arm_(arm), bubble_(bubble) {}

  double arm() const { return arm_; }
  double bubble() const { return bubble_; }
  // The side of the square the triad fills: the arm on both sides plus room for a bubble.
  double side() const;
  TriadPoint center() const { return {side() / 2, side() / 2}; }
  double targetDiameter() const;

  // The screen point of a side's end.
  TriadPoint end(Vector3f axis) const;
  // From 0.55 for an end pointing straight away from the viewer to 1 for one pointing at them.
  static double bubbleOpacity(Vector3f axis);
  // Right, back and top; the others are drawn lighter and outlined.
  static bool isPositive(ViewDirection direction);

  // The arms farthest first, so that nearer arms are drawn over farther ones.
  std::array<TriadArm, 6> arms(const TriadAxes& axes) const;
  // The bubbles farthest first (ties in the order front, back, left, right, top, bottom), so that
  // later ones cover earlier ones.
  std::array<TriadBubble, 6> bubbles(const TriadAxes& axes) const;
  // The uppermost bubble whose clickable circle holds the point.
  std::optional<ViewDirection> bubbleAt(TriadPoint point, const TriadAxes& axes) const;
  // The turn of one drag step, horizontal then vertical, in radians: half a turn across the side.
  std::pair<float, float> turn(TriadPoint from, TriadPoint to) const;

 private:
  double arm_;
  double bubble_;
};

// A press on the triad becomes a drag once it has moved 3 points; each move of a drag turns by the
// distance from the previous one, the first from the press itself.
class TriadDrag {
 public:
  static constexpr double minimumDistance = 3;

  void press(TriadPoint point);
  // The turn to report, none while the press has not become a drag.
  std::optional<std::pair<float, float>> move(TriadPoint point, const TriadGeometry& geometry);
  // Ends the press; true when it never became a drag (a click).
  bool release();

  bool isPressed() const { return start_.has_value(); }
  const std::optional<TriadPoint>& start() const { return start_; }

 private:
  std::optional<TriadPoint> start_;
  std::optional<TriadPoint> location_;
  bool dragging_ = false;
};

}  // namespace zelto
