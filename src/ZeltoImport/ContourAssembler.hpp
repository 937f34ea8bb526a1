#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoImport/PlanePoint.hpp"
#include "ZeltoImport/Segment.hpp"

namespace zelto {

// Turns the loose segments of a drawing (millimetres, any order and direction) into the closed
// contours of a profile: screens the segments, welds ends within the weld tolerance, requires every
// welded point to join exactly two ends, walks the segments into loops, picks the finest chord
// tolerance that keeps every loop within the point limit, flattens, cleans and checks the loops and
// normalises their winding. Every failure is a ProfileImportError naming the first offending
// segment, point or contour, so the orders below are part of the contract.
namespace ContourAssembler {

// One segment of a chained contour: its index in the drawing, and whether it is walked from its
// end to its start.
struct Step {
  std::size_t segment = 0;
  bool reversed = false;
  friend bool operator==(const Step&, const Step&) = default;
};

struct Result {
  Profile2D profile;
  // The chord tolerance, in mm, at which curves and arcs became straight edges.
  double chordTolerance = 0.0;
};

// Largest coordinate of a segment end, in mm, on either axis.
inline constexpr double largestCoordinate = 1e6;
// An arc sweeping this much or more (2π less a hair) is a contour of its own.
inline constexpr double fullCircle = 6.283185307178586;
// Lines this short or shorter are dropped.
inline constexpr double shortestLine = 0.01;
// Chord tolerances in order of trial, in mm.
inline constexpr double chordTolerances[] = {0.01, 0.02, 0.05, 0.1};

Result assemble(const std::vector<Segment>& segments);

// The node of each endpoint: the lowest endpoint number among the endpoints welded to it, directly
// or through others. Positions must be finite and within largestCoordinate.
std::vector<std::size_t> weld(const std::vector<PlanePoint>& endpoints);

// Welds the ends of the `open` segments (indices into `segments`; entry k owns endpoints 2k, its
// start, and 2k + 1, its end), checks that every node joins exactly two ends, and walks the loops
// in order. Throws openContour or intersection at the first bad node.
std::vector<std::vector<Step>> chain(const std::vector<std::size_t>& open, const std::vector<Segment>& segments);

// Cleans the flattened contours, refuses crossings and contours without area, and returns the
// profile with outlines counter-clockwise and holes clockwise. Throws degenerateContour,
// intersection or tooLarge.
Profile2D finish(const std::vector<std::vector<PlanePoint>>& contours);

// The first point where two edges of the closed contours meet or touch, neighbouring edges of one
// contour excepted; works in any unit.
std::optional<PlanePoint> firstCrossing(const std::vector<std::vector<PlanePoint>>& contours);

// Where the edge a–b meets the edge c–d, ends included; collinear overlaps give their first point
// along a–b.
std::optional<PlanePoint> crossing(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d);

}  // namespace ContourAssembler

}  // namespace zelto
