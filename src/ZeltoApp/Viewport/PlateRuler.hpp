#pragma once

#include <array>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Viewport/Vector3f.hpp"

namespace zelto {

// A point of the bed plane, millimetres along model x and y.
struct PlanePoint {
  double x = 0;
  double y = 0;

  friend bool operator==(const PlanePoint&, const PlanePoint&) = default;
};

// The graduated scales along the four edges of the printer's bed: ticks every millimetre or eighth
// of an inch (twice that on large beds), longer ones every 5 mm or half inch, numbered ones every
// centimetre or inch, in the model's own coordinates.
class PlateRuler {
 public:
  enum class Mark { minor, medium, major };
  enum class Edge { front, back, left, right };
  static constexpr std::array<Edge, 4> allEdges = {Edge::front, Edge::back, Edge::left, Edge::right};

  struct Tick {
    double offset = 0;  // millimetres along the edge
    Mark mark = Mark::minor;
    friend bool operator==(const Tick&, const Tick&) = default;
  };

  struct Label {
    Edge edge = Edge::front;
    long long value = 0;  // in the display unit
    PlanePoint position;
    friend bool operator==(const Label&, const Label&) = default;
  };

  // Sizes in millimetres derived from the bed's larger half extent.
  struct Measures {
    double step = 1;
    double mediumSpacing = 5;
    double majorSpacing = 10;
    double majorLength = 0;
    double mediumLength = 0;
    double minorLength = 0;
    double tickWidth = 0;
    double textHeight = 0;
    double labelDistance = 0;
    friend bool operator==(const Measures&, const Measures&) = default;
  };

  // A tick's outline on the bed plane, four corners in drawing order.
  using Quad = std::array<std::array<float, 2>, 4>;

  // Beyond this many ticks on one edge (beds above two metres) nothing is drawn.
  static constexpr double maximumTicksPerEdge = 2000;

  PlateRuler(PlanePoint minimum, PlanePoint maximum, DisplayUnit unit);

  friend bool operator==(const PlateRuler&, const PlateRuler&) = default;

  const Measures& measures() const { return measures_; }
  // False for a bed with a bound that is not finite or an edge too long to graduate.
  bool isDrawable() const { return drawable_; }

  // The ticks along x (front and back edges) or along y (left and right), ascending.
  std::vector<Tick> ticks(bool alongX) const;
  // Every tick of the four edges as a quad standing outside the bed; none for an empty or inverted
  // bed.
  std::vector<Quad> tickQuads() const;
  // The numbered labels, edge by edge in the order front, back, left, right, ascending.
  std::vector<Label> labels() const;
  // Where the unit's name goes: in the front row of labels, beyond its right-hand end.
  std::optional<PlanePoint> unitLabelPosition() const;

  // The edges whose labels are shown for the model's shown axes: those seen end-on, and the far ones
  // when the bed is seen from low down, are hidden.
  static std::set<Edge> visibleEdges(std::span<const Vector3f> axes);

 private:
  std::vector<Tick> ticksBetween(double low, double high) const;
  double length(Mark mark) const;

  PlanePoint minimum_;
  PlanePoint maximum_;
  DisplayUnit unit_;
  Measures measures_;
  bool drawable_ = false;
};

std::string_view rawValue(PlateRuler::Edge edge);

}  // namespace zelto
