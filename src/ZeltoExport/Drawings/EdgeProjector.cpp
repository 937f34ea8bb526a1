#include "ZeltoExport/Drawings/EdgeProjector.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <utility>

#include "ZeltoExport/Drawings/OccluderTree.hpp"
#include "ZeltoExport/Drawings/SegmentIndex.hpp"
#include "ZeltoExport/Drawings/StraightRuns.hpp"

namespace zelto {

namespace {

// Below this a slope counts as zero: the edge runs parallel to a triangle side or to its plane.
constexpr double parallel = 1e-15;
// A triangle faces the eye when its normal points back at it by more than this.
constexpr double facingThreshold = 1e-6;

using Interval = std::pair<double, double>;

// The smallest box around the finite points, as its two corners; nothing when none is finite.
template <class Point>
std::optional<std::pair<Point, Point>> finiteBounds(const std::vector<Point>& points) {
  std::optional<std::pair<Point, Point>> box;
  for (const Point& p : points) {
    if (!isFinite(p)) {
      continue;
    }
    if (!box) {
      box.emplace(p, p);
      continue;
    }
    if constexpr (requires { p.z; }) {
      box->first = {std::min(box->first.x, p.x), std::min(box->first.y, p.y), std::min(box->first.z, p.z)};
      box->second = {std::max(box->second.x, p.x), std::max(box->second.y, p.y), std::max(box->second.z, p.z)};
    } else {
      box->first = {std::min(box->first.x, p.x), std::min(box->first.y, p.y)};
      box->second = {std::max(box->second.x, p.x), std::max(box->second.y, p.y)};
    }
  }
  return box;
}

// The part of the segment L + sD, s in [0, 1], that lies inside the triangle shrunk by ε and behind
// it by more than ε; nothing when there is none.
std::optional<Interval> hiddenBy(const OccluderTree::Triangle& t, PlanePoint l, PlanePoint d, double dl, double dm,
                                 double epsilon) {
  double lo = 0;
  double hi = 1;
  const auto bound = [&](double start, double slope) {
    if (std::abs(slope) < parallel) {
      return start > 0;
    }
    const double root = -start / slope;
    if (slope > 0) {
      lo = std::max(lo, root);
    } else {
      hi = std::min(hi, root);
    }
    return lo < hi;
  };
  const std::pair<PlanePoint, PlanePoint> sides[] = {{t.a, t.b}, {t.b, t.c}, {t.c, t.a}};
  for (const auto& [from, to] : sides) {
    const PlanePoint v = to - from;
    if (!bound(cross(v, l - from) - epsilon * length(v), cross(v, d))) {
      return std::nullopt;
    }
  }
  const auto [da, db, dc] = t.depths;
  const PlanePoint ab = t.b - t.a;
  const PlanePoint ac = t.c - t.a;
  const double area = cross(ab, ac);
  const PlanePoint gradient = {((db - da) * ac.y - (dc - da) * ab.y) / area,
                               ((dc - da) * ab.x - (db - da) * ac.x) / area};
  const double h0 = dl - epsilon - (da + dot(l - t.a, gradient));
  const double slope = (dm - dl) - dot(d, gradient);
  if (!bound(h0, slope)) {
    return std::nullopt;
  }
  return Interval{lo, hi};
}

// Sorted, merged where they meet within δ, and stretched to the segment's ends within δ.
std::vector<Interval> merged(std::vector<Interval> intervals, double delta) {
  std::sort(intervals.begin(), intervals.end(), [](const Interval& a, const Interval& b) { return a.first < b.first; });
  std::vector<Interval> result;
  for (const Interval& interval : intervals) {
    if (!result.empty() && interval.first <= result.back().second + delta) {
      result.back().second = std::max(result.back().second, interval.second);
    } else {
      result.push_back(interval);
    }
  }
  if (!result.empty()) {
    if (result.front().first <= delta) {
      result.front().first = 0;
    }
    if (result.back().second >= 1 - delta) {
      result.back().second = 1;
    }
  }
  return result;
}

// The union of the intervals met so far, merged as `merged` does, to tell when they cover the
// whole segment: no further occluder can then change what is drawn.
class Coverage {
 public:
  explicit Coverage(double delta) : delta_(delta) {}

  void add(Interval interval) {
    std::vector<Interval> next;
    next.reserve(runs_.size() + 1);
    bool placed = false;
    for (const Interval& run : runs_) {
      if (run.second + delta_ < interval.first) {
        next.push_back(run);
      } else if (interval.second + delta_ < run.first) {
        if (!placed) {
          next.push_back(interval);
          placed = true;
        }
        next.push_back(run);
      } else {
        interval = {std::min(interval.first, run.first), std::max(interval.second, run.second)};
      }
    }
    if (!placed) {
      next.push_back(interval);
    }
    runs_ = std::move(next);
  }

  bool isWhole() const {
    return runs_.size() == 1 && runs_.front().first <= delta_ && runs_.front().second >= 1 - delta_;
  }

 private:
  double delta_;
  std::vector<Interval> runs_;  // sorted, apart by more than δ
};

struct ViewSpace {
  std::vector<PlanePoint> points;
  std::vector<double> depths;
  std::vector<bool> frontFacing;
};

}  // namespace

EdgeProjector::EdgeProjector(ProjectionMesh mesh, double creaseAngle) : mesh_(std::move(mesh)) {
  normals_.reserve(mesh_.triangles.size());
  for (const auto& [i, j, k] : mesh_.triangles) {
    const SpacePoint a = mesh_.positions[static_cast<std::size_t>(i)];
    const SpacePoint n =
        cross(mesh_.positions[static_cast<std::size_t>(j)] - a, mesh_.positions[static_cast<std::size_t>(k)] - a);
    const double size = length(n);
    normals_.push_back(size == 0 ? SpacePoint{} : (1 / size) * n);
  }
  if (const auto box = finiteBounds(mesh_.positions)) {
    diagonal_ = length(box->second - box->first);
  }
  epsilon_ = std::max(1e-6 * diagonal_, 1e-9);
  collectEdges(std::cos(creaseAngle * std::numbers::pi / 180));
}

void EdgeProjector::collectEdges(double creaseThreshold) {
  struct Open {
    std::int64_t face;
    std::int64_t a;
    std::int64_t b;
  };
  std::unordered_map<std::uint64_t, Open> open;
  open.reserve(mesh_.triangles.size() * 2);
  const auto isZero = [](const SpacePoint& n) { return n.x == 0 && n.y == 0 && n.z == 0; };
  for (std::size_t face = 0; face < mesh_.triangles.size(); ++face) {
    const auto& t = mesh_.triangles[face];
    for (int side = 0; side < 3; ++side) {
      const std::int64_t a = t[static_cast<std::size_t>(side)];
      const std::int64_t b = t[static_cast<std::size_t>((side + 1) % 3)];
      const std::uint64_t key =
          (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint64_t>(std::max(a, b));
      const auto found = open.find(key);
      if (found == open.end()) {
        open.emplace(key, Open{static_cast<std::int64_t>(face), a, b});
        continue;
      }
      const Open first = found->second;
      open.erase(found);
      const SpacePoint& n1 = normals_[static_cast<std::size_t>(first.face)];
      const SpacePoint& n2 = normals_[face];
      const bool crease = !isZero(n1) && !isZero(n2) && dot(n1, n2) < creaseThreshold;
      edges_.push_back({first.a, first.b, {first.face, static_cast<std::int64_t>(face)}, crease});
    }
  }
  std::vector<std::pair<std::uint64_t, Open>> boundary(open.begin(), open.end());
  std::sort(boundary.begin(), boundary.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  for (const auto& [key, entry] : boundary) {
    edges_.push_back({entry.a, entry.b, {entry.face, -1}, true});
  }
}

namespace {

ViewSpace viewSpace(const ProjectionMesh& mesh, const std::vector<SpacePoint>& normals, const ProjectionFrame& frame) {
  ViewSpace view;
  view.points.reserve(mesh.positions.size());
  view.depths.reserve(mesh.positions.size());
  for (const SpacePoint& p : mesh.positions) {
    view.points.push_back({dot(p, frame.right), dot(p, frame.up)});
    view.depths.push_back(dot(p, frame.forward));
  }
  view.frontFacing.reserve(normals.size());
  for (const SpacePoint& n : normals) {
    view.frontFacing.push_back(-dot(n, frame.forward) > facingThreshold);
  }
  return view;
}

// The front-facing triangles with an area above ε², counter-clockwise, in triangle order.
OccluderTree occluderTree(const ProjectionMesh& mesh, const ViewSpace& view, double epsilon) {
  std::vector<OccluderTree::Triangle> occluders;
  const auto at = [](std::int64_t index) { return static_cast<std::size_t>(index); };
  for (std::size_t face = 0; face < mesh.triangles.size(); ++face) {
    if (!view.frontFacing[face]) {
      continue;
    }
    const auto [i, j, k] = mesh.triangles[face];
    OccluderTree::Triangle occluder{view.points[at(i)],
                                    view.points[at(j)],
                                    view.points[at(k)],
                                    {view.depths[at(i)], view.depths[at(j)], view.depths[at(k)]},
                                    static_cast<std::int64_t>(face)};
    const double area = cross(occluder.b - occluder.a, occluder.c - occluder.a);
    // Non-finite corners would poison the tree's sort and every plane test: such triangles hide nothing.
    if (!(std::abs(area) > epsilon * epsilon) || !std::isfinite(area) ||
        !std::all_of(occluder.depths.begin(), occluder.depths.end(), [](double d) { return std::isfinite(d); })) {
      continue;
    }
    if (area < 0) {
      std::swap(occluder.b, occluder.c);
      std::swap(occluder.depths[1], occluder.depths[2]);
    }
    occluders.push_back(occluder);
  }
  return OccluderTree(std::move(occluders));
}

struct Pieces {
  std::vector<ProjectedPolyline::Segment> visible;
  std::vector<ProjectedPolyline::Segment> hidden;
};

// Cuts the edge into visible and hidden pieces, in order along it.
void splitEdge(const EdgeProjector::Edge& edge, const ViewSpace& view, const OccluderTree& tree, double epsilon,
               Pieces& pieces) {
  const PlanePoint l = view.points[static_cast<std::size_t>(edge.a)];
  const PlanePoint m = view.points[static_cast<std::size_t>(edge.b)];
  const double dl = view.depths[static_cast<std::size_t>(edge.a)];
  const double dm = view.depths[static_cast<std::size_t>(edge.b)];
  const PlanePoint d = m - l;
  const double span = length(d);
  if (!isFinite(l) || !isFinite(m) || !std::isfinite(dl) || !std::isfinite(dm) || !(span > epsilon)) {
    return;
  }
  const double delta = 4 * epsilon / span;
  std::vector<Interval> intervals;
  Coverage coverage(delta);
  tree.visit(l, m, epsilon, std::max(dl, dm) - epsilon, [&](const OccluderTree::Triangle& occluder) {
    if (occluder.face == edge.faces[0] || occluder.face == edge.faces[1]) {
      return true;
    }
    if (const auto interval = hiddenBy(occluder, l, d, dl, dm, epsilon)) {
      intervals.push_back(*interval);
      coverage.add(*interval);
      // Behind a wall of many turns most edges are hidden whole long before every occluder is met.
      return !coverage.isWhole();
    }
    return true;
  });
  const auto at = [&](double s) { return s == 1.0 ? m : l + s * d; };
  double cursor = 0;
  for (const auto& [start, end] : merged(std::move(intervals), delta)) {
    if (cursor < start) {
      pieces.visible.emplace_back(at(cursor), at(start));
    }
    pieces.hidden.emplace_back(at(start), at(end));
    cursor = end;
  }
  if (cursor < 1) {
    pieces.visible.emplace_back(at(cursor), m);
  }
}

// Visible pieces first, so that a hidden line under a visible one is dropped, and every line once.
ProjectedView withoutRepeats(const Pieces& pieces, double cell, double tolerance) {
  SegmentIndex index(cell, tolerance);
  Pieces kept;
  for (const auto& [a, b] : pieces.visible) {
    for (const auto& piece : index.insert(a, b)) {
      kept.visible.push_back(piece);
    }
  }
  for (const auto& [a, b] : pieces.hidden) {
    for (const auto& piece : index.insert(a, b)) {
      kept.hidden.push_back(piece);
    }
  }
  return {ProjectedPolyline::joined(kept.visible, tolerance), ProjectedPolyline::joined(kept.hidden, tolerance)};
}

}  // namespace

ProjectedView EdgeProjector::project(const ProjectionFrame& frame, double tolerance) const {
  const double t = tolerance >= 0 ? tolerance : 0.0;
  const ViewSpace view = viewSpace(mesh_, normals_, frame);
  const OccluderTree tree = occluderTree(mesh_, view, epsilon_);
  Pieces pieces;
  for (const Edge& edge : edges_) {
    const bool selected = edge.faces[1] < 0 || edge.isCrease ||
                          view.frontFacing[static_cast<std::size_t>(edge.faces[0])] !=
                              view.frontFacing[static_cast<std::size_t>(edge.faces[1])];
    if (selected) {
      splitEdge(edge, view, tree, epsilon_, pieces);
    }
  }
  pieces.visible = straightRuns(pieces.visible, epsilon_);
  pieces.hidden = straightRuns(pieces.hidden, epsilon_);
  // The grid must stay coarse against what is drawn: for the unit frames of a drawing the
  // projected extent never exceeds the diagonal, so only other frames change the cell.
  double cell = std::max(diagonal_ / 128, 4 * t);
  if (const auto box = finiteBounds(view.points)) {
    cell = std::max(cell, length(box->second - box->first) / 128);
  }
  if (!(cell > 0) || !std::isfinite(cell)) {
    cell = 1;
  }
  return withoutRepeats(pieces, cell, t);
}

}  // namespace zelto
