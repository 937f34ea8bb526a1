#include "ZeltoApp/Viewport/Measure/MeasureSnapper.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto {

namespace {
// The triangles that share one edge: the first two in triangle order and how many there are, all
// the feature test needs.
struct EdgeUse {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::uint32_t count = 0;
};

bool indicesInRange(const Mesh& mesh) {
  std::uint32_t largest = 0;
  for (const auto& triangle : mesh.triangles) {
    largest = std::max({largest, triangle[0], triangle[1], triangle[2]});
  }
  return mesh.triangles.empty() || largest < mesh.vertices.size();
}

// The edges met so far and their triangles: a hash map kept in one flat array with linear probing,
// as one allocation per edge would cost more than the rest of the build.
class EdgeUses {
 public:
  // Room for `expected` edges before the first growth.
  explicit EdgeUses(std::size_t expected) { resize(std::bit_ceil(std::max<std::size_t>(16, expected + expected / 3))); }

  EdgeUse& operator[](MeasureSnapper::Edge edge) {
    const std::uint64_t key = keyOf(edge);
    std::size_t index = slotOf(edge, key);
    if (slots_[index].key == key) {
      return slots_[index].use;
    }
    // A new edge: the table stays at most three quarters full.
    if (4 * (size_ + 1) > 3 * slots_.size()) {
      resize(2 * slots_.size());
      index = slotOf(edge, key);
    }
    slots_[index].key = key;
    ++size_;
    return slots_[index].use;
  }

  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (slot.key != emptyKey) {
        visit(MeasureSnapper::Edge{static_cast<std::uint32_t>(slot.key >> 32), static_cast<std::uint32_t>(slot.key)},
              slot.use);
      }
    }
  }

 private:
  // Both indices at their largest would need four billion vertices: no mesh in memory has them.
  static constexpr std::uint64_t emptyKey = ~std::uint64_t{0};

  struct Slot {
    std::uint64_t key = emptyKey;
    EdgeUse use;
  };

  static std::uint64_t keyOf(MeasureSnapper::Edge edge) { return (std::uint64_t{edge.a} << 32) | edge.b; }

  // The slot that holds the edge, or the empty one where it would go.
  std::size_t slotOf(MeasureSnapper::Edge edge, std::uint64_t key) const {
    std::size_t index = std::hash<MeasureSnapper::Edge>{}(edge)&mask_;
    while (slots_[index].key != key && slots_[index].key != emptyKey) {
      index = (index + 1) & mask_;
    }
    return index;
  }

  void resize(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    mask_ = capacity - 1;
    size_ = 0;
    for (const Slot& slot : old) {
      if (slot.key != emptyKey) {
        (*this)[MeasureSnapper::Edge{static_cast<std::uint32_t>(slot.key >> 32),
                                     static_cast<std::uint32_t>(slot.key)}] = slot.use;
      }
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

std::vector<MeasureSnapper::Edge> featureEdges(const Mesh& mesh, const std::vector<Vector3d>& vertices) {
  std::vector<Vector3d> normals;
  normals.reserve(mesh.triangles.size());
  // A closed mesh has one and a half edges per triangle.
  EdgeUses uses(mesh.triangles.size() + mesh.triangles.size() / 2);
  for (std::size_t index = 0; index < mesh.triangles.size(); ++index) {
    const auto& triangle = mesh.triangles[index];
    normals.push_back(MeasureSnapper::faceNormal(triangle, vertices));
    const auto t = static_cast<std::uint32_t>(index);
    for (int corner = 0; corner < 3; ++corner) {
      const std::uint32_t i = triangle[corner];
      const std::uint32_t j = triangle[(corner + 1) % 3];
      EdgeUse& use = uses[MeasureSnapper::Edge{std::min(i, j), std::max(i, j)}];
      if (use.count == 0) {
        use.first = t;
      } else if (use.count == 1) {
        use.second = t;
      }
      ++use.count;
    }
  }
  std::vector<MeasureSnapper::Edge> edges;
  uses.forEach([&](MeasureSnapper::Edge edge, const EdgeUse& use) {
    if (use.count != 2 || normals[use.first].dot(normals[use.second]) < MeasureSnapper::featureCosine) {
      edges.push_back(edge);
    }
  });
  return edges;
}

// Neighbours of each vertex along the feature edges, in feature-edge order, as one flat list.
struct Adjacency {
  std::vector<std::uint32_t> offsets;  // vertex v's neighbours: [offsets[v], offsets[v + 1])
  std::vector<std::uint32_t> neighbours;

  std::size_t degree(std::uint32_t vertex) const { return offsets[vertex + 1] - offsets[vertex]; }
  std::uint32_t neighbour(std::uint32_t vertex, std::size_t which) const { return neighbours[offsets[vertex] + which]; }
};

Adjacency adjacency(const std::vector<MeasureSnapper::Edge>& edges, std::size_t vertexCount) {
  Adjacency result;
  result.offsets.assign(vertexCount + 1, 0);
  const auto inRange = [vertexCount](const MeasureSnapper::Edge& edge) {
    return edge.a < vertexCount && edge.b < vertexCount;
  };
  for (const auto& edge : edges) {
    if (inRange(edge)) {
      ++result.offsets[edge.a + 1];
      ++result.offsets[edge.b + 1];
    }
  }
  for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
    result.offsets[vertex + 1] += result.offsets[vertex];
  }
  result.neighbours.resize(result.offsets.back());
  std::vector<std::uint32_t> filled(result.offsets.begin(), result.offsets.end() - 1);
  for (const auto& edge : edges) {
    if (!inRange(edge)) {
      continue;
    }
    result.neighbours[filled[edge.a]++] = edge.b;
    result.neighbours[filled[edge.b]++] = edge.a;
  }
  return result;
}

// The closed loop from `start`, or nothing when the walk meets a vertex with another count of
// feature neighbours or one already walked. Every vertex met is marked, whatever the outcome.
std::optional<std::vector<std::uint32_t>> walkLoop(std::uint32_t start, const Adjacency& graph,
                                                   std::vector<bool>& visited) {
  std::vector<std::uint32_t> loop{start};
  visited[start] = true;
  std::uint32_t previous = start;
  std::uint32_t current = graph.neighbour(start, 0);
  while (current != start) {
    if (graph.degree(current) != 2 || visited[current]) {
      return std::nullopt;
    }
    visited[current] = true;
    loop.push_back(current);
    const std::uint32_t first = graph.neighbour(current, 0);
    const std::uint32_t next = first != previous ? first : graph.neighbour(current, 1);
    previous = current;
    current = next;
  }
  return loop;
}

std::optional<MeasureSnapper::Circle> circleThrough(const std::vector<Vector3d>& points) {
  constexpr std::size_t minimumVertices = 8;
  constexpr double minimumRadius = 0.2;
  constexpr double radiusTolerance = 0.03;
  constexpr double minimumChordDistance = 0.9;
  constexpr double planeTolerance = 0.05;
  const std::size_t count = points.size();
  if (count < minimumVertices) {
    return std::nullopt;
  }
  Vector3d center;
  for (const Vector3d& point : points) {
    center = center + point;
  }
  center = center / static_cast<double>(count);
  double radius = 0;
  for (const Vector3d& point : points) {
    radius += point.distance(center);
  }
  radius /= static_cast<double>(count);
  if (!(radius > minimumRadius)) {
    return std::nullopt;
  }
  for (std::size_t index = 0; index < count; ++index) {
    const Vector3d& point = points[index];
    if (!(std::abs(point.distance(center) - radius) <= radiusTolerance * radius)) {
      return std::nullopt;
    }
    const Vector3d midpoint = (point + points[(index + 1) % count]) * 0.5;
    if (!(midpoint.distance(center) >= minimumChordDistance * radius)) {
      return std::nullopt;
    }
  }
  const Vector3d across = (points[0] - center).cross(points[count / 4] - center);
  const Vector3d axis = across / across.length();
  if (!axis.isFinite()) {
    return std::nullopt;
  }
  for (const Vector3d& point : points) {
    if (!(std::abs(axis.dot(point - center)) <= planeTolerance)) {
      return std::nullopt;
    }
  }
  return MeasureSnapper::Circle{center, 2 * radius};
}
}  // namespace

MeasureSnapper::MeasureSnapper(const Mesh& mesh) {
  if (!indicesInRange(mesh)) {
    return;
  }
  vertices_.reserve(mesh.vertices.size());
  for (const auto& vertex : mesh.vertices) {
    vertices_.push_back(Vector3d{vertex[0], vertex[1], vertex[2]});
  }
  const std::vector<Edge> edges = featureEdges(mesh, vertices_);
  midpoints_.reserve(edges.size());
  for (const Edge& edge : edges) {
    midpoints_.push_back((vertices_[edge.a] + vertices_[edge.b]) * 0.5);
  }
  circles_ = findCircles(edges, vertices_);
}

MeasureSnapper::MeasureSnapper(std::vector<Vector3d> vertices, std::vector<Vector3d> midpoints,
                               std::vector<Circle> circles)
    : vertices_(std::move(vertices)), midpoints_(std::move(midpoints)), circles_(std::move(circles)) {}

Vector3d MeasureSnapper::faceNormal(const std::array<std::uint32_t, 3>& triangle,
                                    const std::vector<Vector3d>& vertices) {
  const Vector3d& a = vertices[triangle[0]];
  const Vector3d normal = (vertices[triangle[1]] - a).cross(vertices[triangle[2]] - a);
  const double squared = normal.dot(normal);
  return squared > 0 ? normal / std::sqrt(squared) : Vector3d{};
}

std::vector<MeasureSnapper::Circle> MeasureSnapper::findCircles(const std::vector<Edge>& edges,
                                                                const std::vector<Vector3d>& vertices) {
  std::vector<Circle> circles;
  const Adjacency graph = adjacency(edges, vertices.size());
  std::vector<bool> visited(vertices.size(), false);
  std::vector<Vector3d> points;
  for (std::size_t index = 0; index < vertices.size(); ++index) {
    const auto start = static_cast<std::uint32_t>(index);
    if (visited[start] || graph.degree(start) != 2) {
      continue;
    }
    const auto loop = walkLoop(start, graph, visited);
    if (!loop) {
      continue;
    }
    points.clear();
    for (const std::uint32_t vertex : *loop) {
      points.push_back(vertices[vertex]);
    }
    if (const auto circle = circleThrough(points)) {
      circles.push_back(*circle);
    }
  }
  return circles;
}

std::optional<std::size_t> MeasureSnapper::nearest(Vector3d point, const std::vector<Vector3d>& points) {
  std::optional<std::size_t> best;
  double bestSquared = std::numeric_limits<double>::infinity();
  for (std::size_t index = 0; index < points.size(); ++index) {
    const Vector3d offset = points[index] - point;
    const double squared = offset.dot(offset);
    if (squared < bestSquared || (!best && squared == bestSquared)) {
      best = index;
      bestSquared = squared;
    }
  }
  return best;
}

MeasurePoint MeasureSnapper::facePoint(Vector3d position, Vector3d normal) {
  const double squared = normal.dot(normal);
  const Vector3d unit = squared > 0 ? normal / std::sqrt(squared) : Vector3d{};
  // A normal that is not finite has no direction either.
  return {position, MeasurePoint::Face{squared > 0 && unit.isFinite() ? unit : Vector3d{0, 0, 1}}};
}

MeasurePoint MeasureSnapper::snap(Vector3d position, Vector3d normal, double radius) const {
  if (!position.isFinite()) {
    return facePoint(position, normal);
  }
  if (!circles_.empty()) {
    const Circle* closest = &circles_.front();
    double closestDistance = closest->center.distance(position);
    for (const Circle& circle : circles_) {
      const double distance = circle.center.distance(position);
      if (distance < closestDistance) {
        closest = &circle;
        closestDistance = distance;
      }
    }
    const double half = closest->diameter / 2;
    if (closestDistance <= (radius > half ? radius : half)) {
      return MeasurePoint{closest->center, MeasurePoint::CircleCenter{closest->diameter}};
    }
  }
  if (const auto vertex = nearest(position, vertices_); vertex && vertices_[*vertex].distance(position) <= radius) {
    return MeasurePoint{vertices_[*vertex], MeasurePoint::Vertex{}};
  }
  if (const auto midpoint = nearest(position, midpoints_);
      midpoint && midpoints_[*midpoint].distance(position) <= radius) {
    return MeasurePoint{midpoints_[*midpoint], MeasurePoint::EdgeMidpoint{}};
  }
  return facePoint(position, normal);
}

}  // namespace zelto
