#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <variant>
#include <vector>

#include "ZeltoApp/Viewport/Vector3d.hpp"

namespace zelto {

// A point picked on the part by the measure tool, with what it was snapped to. Millimetres, model
// axes.
struct MeasurePoint {
  // The centre of a circle found among the part's sharp edges (a hole's or a boss's rim).
  struct CircleCenter {
    double diameter = 0;
    friend bool operator==(const CircleCenter&, const CircleCenter&) = default;
  };
  // A point on a face; `normal` is of unit length.
  struct Face {
    Vector3d normal;
    friend bool operator==(const Face&, const Face&) = default;
  };
  struct Vertex {
    friend bool operator==(const Vertex&, const Vertex&) = default;
  };
  // The midpoint of a sharp, open or non-manifold edge.
  struct EdgeMidpoint {
    friend bool operator==(const EdgeMidpoint&, const EdgeMidpoint&) = default;
  };
  using Kind = std::variant<CircleCenter, Face, Vertex, EdgeMidpoint>;

  Vector3d position;
  Kind kind;

  friend bool operator==(const MeasurePoint&, const MeasurePoint&) = default;

  // The distance between two faces within a degree of parallel (facing each other or the same
  // way), measured along the first point's normal; none for other faces and for any point that is
  // not on a face.
  static std::optional<double> wallThickness(const MeasurePoint& a, const MeasurePoint& b) {
    const auto* faceA = std::get_if<Face>(&a.kind);
    const auto* faceB = std::get_if<Face>(&b.kind);
    if (!faceA || !faceB) {
      return std::nullopt;
    }
    const double degrees = angleBetween(faceA->normal, faceB->normal);
    if (degrees > 179 || degrees < 1) {
      return std::abs((b.position - a.position).dot(faceA->normal));
    }
    return std::nullopt;
  }

  // The diameters of the points that are circle centres, in pick order.
  static std::vector<double> diameters(const MeasurePoint& a, const MeasurePoint& b) {
    std::vector<double> result;
    for (const MeasurePoint* point : {&a, &b}) {
      if (const auto* circle = std::get_if<CircleCenter>(&point->kind)) {
        result.push_back(circle->diameter);
      }
    }
    return result;
  }

  // The angle between two unit normals in degrees, 0 … 180.
  static double angleBetween(Vector3d first, Vector3d second) {
    const double cosine = std::clamp(first.dot(second), -1.0, 1.0);
    return std::acos(cosine) * 180 / std::numbers::pi;
  }
};

}  // namespace zelto
