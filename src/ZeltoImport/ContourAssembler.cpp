#include "ZeltoImport/ContourAssembler.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImportError.hpp"

namespace zelto::ContourAssembler {

namespace {

constexpr double duplicateDistance = 1e-9;
constexpr double smallestArea = 1e-6;
constexpr std::int64_t pointCountCeiling = 1000000000;

Point2D point2D(PlanePoint p) { return Point2D{p.x, p.y}; }

double distance(PlanePoint a, PlanePoint b) { return (a - b).length(); }

// Union-find over endpoint numbers: roots are always the lowest number of their cluster.
class Clusters {
 public:
  explicit Clusters(std::size_t count) : parent_(count) {
    for (std::size_t i = 0; i < count; ++i) parent_[i] = i;
  }

  std::size_t find(std::size_t x) {
    while (parent_[x] != x) {
      parent_[x] = parent_[parent_[x]];
      x = parent_[x];
    }
    return x;
  }

  void unite(std::size_t a, std::size_t b) {
    const std::size_t ra = find(a);
    const std::size_t rb = find(b);
    if (ra != rb) parent_[std::max(ra, rb)] = std::min(ra, rb);
  }

 private:
  std::vector<std::size_t> parent_;
};

struct Cell {
  std::int64_t x;
  std::int64_t y;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct CellHash {
  std::size_t operator()(const Cell& c) const noexcept {
    return hashCombine(std::hash<std::int64_t>{}(c.x), std::hash<std::int64_t>{}(c.y));
  }
};

// Coordinates are screened to ±1e6 mm before welding, so cells stay within ±1e8 and convert
// exactly.
Cell cellOf(PlanePoint p) {
  return {static_cast<std::int64_t>(std::floor(p.x / ImportLimits::weldTolerance)),
          static_cast<std::int64_t>(std::floor(p.y / ImportLimits::weldTolerance))};
}

// Refuses unusable segments, sorts the rest into full circles and open segments.
void screen(const std::vector<Segment>& segments, std::vector<std::vector<Step>>& circles,
            std::vector<std::size_t>& open) {
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& segment = segments[i];
    if (!segment.isFinite()) {
      throw ProfileImportError::malformed(std::nullopt);
    }
    const PlanePoint start = segment.point(0.0);
    const PlanePoint end = segment.point(1.0);
    for (const PlanePoint p : {start, end}) {
      // Finite numbers can still evaluate to an overflow; such an end names no usable place.
      if (!p.isFinite()) {
        throw ProfileImportError::malformed(std::nullopt);
      }
      if (std::max(std::abs(p.x), std::abs(p.y)) > largestCoordinate) {
        throw ProfileImportError::tooLarge(std::abs(p.x), std::abs(p.y));
      }
    }
    const auto* arc = std::get_if<SegmentArc>(&segment.cases());
    if (arc && std::abs(arc->sweep) >= fullCircle) {
      circles.push_back({Step{i, false}});
    } else if (!std::holds_alternative<SegmentLine>(segment.cases()) || distance(start, end) > shortestLine) {
      open.push_back(i);
    }
  }
}

// The finest chord tolerance at which no contour needs more points than allowed.
double chordTolerance(const std::vector<std::vector<Step>>& contours, const std::vector<Segment>& segments) {
  std::int64_t largest = 0;
  for (const double tolerance : chordTolerances) {
    largest = 0;
    for (const std::vector<Step>& contour : contours) {
      std::int64_t count = 0;
      for (const Step& step : contour) {
        count = std::min(pointCountCeiling, count + segments[step.segment].pieceCount(tolerance));
      }
      largest = std::max(largest, count);
    }
    if (largest <= ImportLimits::maximumPointsPerContour) {
      return tolerance;
    }
  }
  throw ProfileImportError::contourTooDetailed(largest);
}

// Each step contributes its points but its last, which the next step starts with.
std::vector<std::vector<PlanePoint>> flattened(const std::vector<std::vector<Step>>& contours,
                                               const std::vector<Segment>& segments, double tolerance) {
  std::vector<std::vector<PlanePoint>> result;
  result.reserve(contours.size());
  for (const std::vector<Step>& contour : contours) {
    std::vector<PlanePoint>& points = result.emplace_back();
    for (const Step& step : contour) {
      const Segment& segment = segments[step.segment];
      const std::int64_t n = segment.pieceCount(tolerance);
      for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        points.push_back(segment.point(step.reversed ? 1.0 - t : t));
      }
    }
  }
  return result;
}

// An edge as the sweep holds it: its ends, its direction and that direction's squared length,
// computed once rather than for every pair.
struct Edge {
  PlanePoint a;
  PlanePoint b;
  PlanePoint r;
  double rr;
  double maxX;
  std::uint32_t contour;
  std::uint32_t index;
  std::uint32_t count;
};

// A NaN sorts last, so the sweep's order stays a strict weak order whatever the points.
double sortKey(double x) { return std::isnan(x) ? HUGE_VAL : x; }

bool areNeighbours(const Edge& e, const Edge& f) {
  if (e.contour != f.contour) return false;
  const std::uint32_t gap = e.index > f.index ? e.index - f.index : f.index - e.index;
  return gap == 1 || gap == e.count - 1;
}

double cross(PlanePoint u, PlanePoint v) { return u.x * v.y - u.y * v.x; }
double dot(PlanePoint u, PlanePoint v) { return u.x * v.x + u.y * v.y; }

Edge edgeOf(PlanePoint p, PlanePoint q) {
  const PlanePoint r = q - p;
  return Edge{p, q, r, dot(r, r), std::max(p.x, q.x), 0, 0, 0};
}

// Where edge e (from a along r) meets edge f, ends included. Touching counts; two parallel edges
// meet only on one line, at the first point of their overlap along e.
std::optional<PlanePoint> meeting(const Edge& e, const Edge& f) {
  const PlanePoint& r = e.r;
  const PlanePoint& s = f.r;
  const PlanePoint w = f.a - e.a;
  const double eps = 1e-12 * std::max({e.rr, f.rr, 1.0});
  const double den = cross(r, s);
  if (std::abs(den) > eps) {
    const double t = cross(w, s) / den;
    if (!(t >= 0.0 && t <= 1.0)) return std::nullopt;
    const double u = cross(w, r) / den;
    if (!(u >= 0.0 && u <= 1.0)) return std::nullopt;
    return e.a + t * r;
  }
  if (e.rr == 0.0 || std::abs(cross(r, w)) > eps) return std::nullopt;
  const double tc = dot(r, w) / e.rr;
  const double td = dot(r, f.b - e.a) / e.rr;
  const double lo = std::min(tc, td);
  const double hi = std::max(tc, td);
  if (lo >= 0.0) {
    if (lo <= 1.0) return e.a + lo * r;
    return std::nullopt;
  }
  if (hi < 0.0) return std::nullopt;
  return e.a;
}

}  // namespace

std::vector<std::size_t> weld(const std::vector<PlanePoint>& endpoints) {
  Clusters clusters(endpoints.size());
  std::unordered_map<Cell, std::vector<std::size_t>, CellHash> grid;
  grid.reserve(endpoints.size());
  for (std::size_t i = 0; i < endpoints.size(); ++i) {
    const Cell cell = cellOf(endpoints[i]);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto found = grid.find(Cell{cell.x + dx, cell.y + dy});
        if (found == grid.end()) continue;
        for (const std::size_t other : found->second) {
          if (distance(endpoints[i], endpoints[other]) <= ImportLimits::weldTolerance) {
            clusters.unite(i, other);
          }
        }
      }
    }
    grid[cell].push_back(i);
  }
  std::vector<std::size_t> roots(endpoints.size());
  for (std::size_t i = 0; i < endpoints.size(); ++i) roots[i] = clusters.find(i);
  return roots;
}

std::vector<std::vector<Step>> chain(const std::vector<std::size_t>& open, const std::vector<Segment>& segments) {
  std::vector<PlanePoint> endpoints;
  endpoints.reserve(2 * open.size());
  for (const std::size_t index : open) {
    endpoints.push_back(segments[index].point(0.0));
    endpoints.push_back(segments[index].point(1.0));
  }
  const std::vector<std::size_t> roots = weld(endpoints);

  // Node check, in ascending order of root; `partner` is the other endpoint of each two-end node.
  constexpr std::size_t none = SIZE_MAX;
  std::vector<std::size_t> count(endpoints.size(), 0);
  std::vector<std::size_t> firstMember(endpoints.size(), none);
  std::vector<std::size_t> partner(endpoints.size(), none);
  for (std::size_t e = 0; e < endpoints.size(); ++e) {
    const std::size_t root = roots[e];
    if (++count[root] == 2) {
      partner[e] = firstMember[root];
      partner[firstMember[root]] = e;
    } else if (count[root] == 1) {
      firstMember[root] = e;
    }
  }
  for (std::size_t root = 0; root < endpoints.size(); ++root) {
    if (count[root] == 1) throw ProfileImportError::openContour(point2D(endpoints[root]));
    if (count[root] >= 3) throw ProfileImportError::intersection(point2D(endpoints[root]));
  }

  std::vector<std::vector<Step>> contours;
  std::vector<bool> visited(open.size(), false);
  for (std::size_t j = 0; j < open.size(); ++j) {
    if (visited[j]) continue;
    std::vector<Step>& contour = contours.emplace_back();
    std::size_t current = j;
    bool reversed = false;
    while (true) {
      visited[current] = true;
      contour.push_back(Step{open[current], reversed});
      const std::size_t leaving = reversed ? 2 * current : 2 * current + 1;
      const std::size_t entering = partner[leaving];
      const std::size_t next = entering / 2;
      if (visited[next]) break;
      current = next;
      reversed = entering % 2 == 1;
    }
  }
  return contours;
}

Result assemble(const std::vector<Segment>& segments) {
  std::vector<std::vector<Step>> contours;
  std::vector<std::size_t> open;
  screen(segments, contours, open);
  std::vector<std::vector<Step>> chained = chain(open, segments);
  contours.insert(contours.end(), std::make_move_iterator(chained.begin()), std::make_move_iterator(chained.end()));
  if (contours.empty()) {
    throw ProfileImportError::noContour();
  }
  if (static_cast<std::int64_t>(contours.size()) > ImportLimits::maximumContours) {
    throw ProfileImportError::tooManyContours(static_cast<std::int64_t>(contours.size()));
  }
  const double tolerance = chordTolerance(contours, segments);
  return Result{finish(flattened(contours, segments, tolerance)), tolerance};
}

Profile2D finish(const std::vector<std::vector<PlanePoint>>& contours) {
  std::vector<std::vector<PlanePoint>> cleaned;
  cleaned.reserve(contours.size());
  for (const std::vector<PlanePoint>& contour : contours) {
    if (!std::all_of(contour.begin(), contour.end(), [](PlanePoint p) { return p.isFinite(); })) {
      throw ProfileImportError::malformed(std::nullopt);
    }
    const PlanePoint first = contour.empty() ? PlanePoint{} : contour.front();
    std::vector<PlanePoint>& kept = cleaned.emplace_back();
    for (const PlanePoint p : contour) {
      if (kept.empty() || distance(p, kept.back()) > duplicateDistance) kept.push_back(p);
    }
    if (kept.size() < 2) throw ProfileImportError::degenerateContour(point2D(first));
    if (distance(kept.back(), kept.front()) <= duplicateDistance) kept.pop_back();
    if (kept.size() < 3) throw ProfileImportError::degenerateContour(point2D(first));
  }
  if (const std::optional<PlanePoint> meeting = firstCrossing(cleaned)) {
    throw ProfileImportError::intersection(point2D(*meeting));
  }
  Profile2D profile;
  profile.contours.reserve(cleaned.size());
  for (const std::vector<PlanePoint>& contour : cleaned) {
    Profile2D::Contour& points = profile.contours.emplace_back();
    points.reserve(contour.size());
    for (const PlanePoint p : contour) points.push_back(point2D(p));
    if (!(std::abs(Profile2D(points).signedArea().value) > smallestArea)) {
      throw ProfileImportError::degenerateContour(points.front());
    }
  }
  Profile2D normalized = profile.normalizedWinding();
  if (const std::optional<Profile2D::Bounds> bounds = normalized.bounds()) {
    const double width = bounds->max.x.value - bounds->min.x.value;
    const double height = bounds->max.y.value - bounds->min.y.value;
    if (width > ImportLimits::maximumExtent || height > ImportLimits::maximumExtent) {
      throw ProfileImportError::tooLarge(width, height);
    }
  }
  return normalized;
}

std::optional<PlanePoint> firstCrossing(const std::vector<std::vector<PlanePoint>>& contours) {
  struct Sorted {
    double minX;
    Edge edge;
  };
  std::vector<Sorted> edges;
  for (std::size_t c = 0; c < contours.size(); ++c) {
    const std::vector<PlanePoint>& points = contours[c];
    for (std::size_t k = 0; k < points.size(); ++k) {
      const PlanePoint p = points[k];
      const PlanePoint q = points[(k + 1) % points.size()];
      Edge edge = edgeOf(p, q);
      // No list of points that fits in memory reaches 2^32 entries.
      edge.contour = static_cast<std::uint32_t>(c);
      edge.index = static_cast<std::uint32_t>(k);
      edge.count = static_cast<std::uint32_t>(points.size());
      edges.push_back(Sorted{sortKey(std::min(p.x, q.x)), edge});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Sorted& a, const Sorted& b) {
    if (a.minX != b.minX) return a.minX < b.minX;
    if (a.edge.contour != b.edge.contour) return a.edge.contour < b.edge.contour;
    return a.edge.index < b.edge.index;
  });
  // One pass per edge both drops the edges left behind and tests the rest, in list order.
  std::vector<Edge> active;
  for (const Sorted& sorted : edges) {
    const Edge& edge = sorted.edge;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active.size(); ++i) {
      const Edge& other = active[i];
      if (other.maxX < sorted.minX) continue;
      if (!areNeighbours(edge, other)) {
        if (const std::optional<PlanePoint> point = meeting(edge, other)) return point;
      }
      active[kept++] = other;
    }
    active.resize(kept);
    active.push_back(edge);
  }
  return std::nullopt;
}

std::optional<PlanePoint> crossing(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
  return meeting(edgeOf(a, b), edgeOf(c, d));
}

}  // namespace zelto::ContourAssembler
