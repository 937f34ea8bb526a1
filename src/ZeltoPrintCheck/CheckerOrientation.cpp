#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>
#include <utility>

#include "ZeltoPrintCheck/Checker.hpp"

namespace zelto {

namespace {

using std::numbers::pi;
// A normal whose -z is above this points straight down: the face rests on the bed.
constexpr double downward = 0.999;
constexpr std::size_t largestPlanes = 24;
constexpr std::size_t candidateLimit = 6;
// Vertices this far outside a plane still let the part stand on it (mm).
constexpr double standTolerance = 0.001;

struct Plane {
  Vector3 normal;
  double offset = 0.0;
  double area = 0.0;
};

struct Candidate {
  Vector3 normal;
  double area = 0.0;
  double overhang = 0.0;
};

// round(value) as an integer, halves away from zero; nothing when it would not fit.
std::optional<std::int64_t> keyPart(double value) {
  const double rounded = std::round(value);
  constexpr double limit = 9.2e18;
  if (!(rounded > -limit && rounded < limit)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(rounded);
}

// A plane's key: round(200 × n) for each part of the normal and round(20 × offset). The topology's
// normals are unit or zero, so each normal part lies within ±200 and the three share one word, ten
// bits each.
struct PlaneKey {
  std::int64_t offset = 0;
  std::uint32_t normal = 0;

  friend bool operator==(const PlaneKey&, const PlaneKey&) = default;
};

std::optional<PlaneKey> planeKey(const Vector3& normal, double offset) {
  constexpr std::int64_t normalPartBias = 512;
  PlaneKey key;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<std::int64_t> part = keyPart(200.0 * normal[i]);
    if (!part || *part < -normalPartBias || *part >= normalPartBias) {
      return std::nullopt;
    }
    key.normal = key.normal << 10 | static_cast<std::uint32_t>(*part + normalPartBias);
  }
  const std::optional<std::int64_t> part = keyPart(20.0 * offset);
  if (!part) {
    return std::nullopt;
  }
  key.offset = *part;
  return key;
}

std::size_t hashOf(const PlaneKey& key) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL;
  for (const std::uint64_t part : {static_cast<std::uint64_t>(key.offset), std::uint64_t{key.normal}}) {
    hash = (hash ^ part) * 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 32;
  }
  return static_cast<std::size_t>(hash);
}

// A plane as the table keeps it: its key, the triangle that formed it (whose normal and offset are
// the plane's) and its summed area. A mesh of a million faces may have as many planes, so each is
// kept in 24 bytes; the normal and offset are worked out again for the few largest.
struct PlaneEntry {
  PlaneKey key;
  MeshTopology::TriangleIndex first = 0;
  double area = 0.0;
};

// The planes in the order their keys first appear, found by key through an open-addressing table
// (linear probing, at most half full, doubled as planes come). A slot packs a tag of the key's hash
// with the plane's number, so a probe of a slot holding another key is settled without reading that
// key; and the triangles of a face mostly come one after another, so the last plane found is tried
// first.
class PlaneTable {
 public:
  explicit PlaneTable(std::size_t triangles) {
    slots_.assign(16, empty);
    // Every triangle may start a plane; reserving spares the copies of a growing array, and pages
    // never reached are never touched.
    planes_.reserve(triangles);
  }

  // Starts fetching the slot where the search for a key of this hash begins.
  void prefetch(std::size_t hash) const {
#if defined(__GNUC__)
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#endif
  }

  // The plane of `key` (whose hash is `hash`), formed by triangle `first` when the key is new.
  PlaneEntry& plane(const PlaneKey& key, std::size_t hash, MeshTopology::TriangleIndex first) {
    if (last_ < planes_.size() && planes_[last_].key == key) {
      return planes_[last_];
    }
    std::size_t slot = find(key, hash);
    if (slots_[slot] != empty) {
      last_ = (slots_[slot] & numberMask) - 1;
      return planes_[last_];
    }
    if (2 * (planes_.size() + 1) > slots_.size()) {
      grow();
      slot = find(key, hash);
    }
    slots_[slot] = tagOf(hash) | (planes_.size() + 1);
    last_ = planes_.size();
    return planes_.emplace_back(PlaneEntry{key, first, 0.0});
  }

  const LargeVector<PlaneEntry>& planes() const { return planes_; }

 private:
  // A slot holds the plane's number plus one in its low bits (0 when empty) and the hash's high bits
  // above: a mesh has far fewer than 2^40 triangles, so the number always fits.
  static constexpr int numberBits = 40;
  static constexpr std::uint64_t numberMask = (std::uint64_t{1} << numberBits) - 1;
  static constexpr std::uint64_t empty = 0;

  static std::uint64_t tagOf(std::size_t hash) { return static_cast<std::uint64_t>(hash) >> numberBits << numberBits; }

  // The slot holding `key`, or the empty slot where it would go.
  std::size_t find(const PlaneKey& key, std::size_t hash) const {
    const std::uint64_t tag = tagOf(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t entry = slots_[slot];
      if (entry == empty || ((entry & ~numberMask) == tag && planes_[(entry & numberMask) - 1].key == key)) {
        return slot;
      }
    }
  }

  void grow() {
    slots_ = LargeVector<std::uint64_t>(2 * slots_.size(), empty);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t number = 0; number < planes_.size(); ++number) {
      const std::size_t hash = hashOf(planes_[number].key);
      std::size_t slot = hash & mask;
      while (slots_[slot] != empty) {
        slot = (slot + 1) & mask;
      }
      slots_[slot] = tagOf(hash) | (number + 1);
    }
  }

  LargeVector<std::uint64_t> slots_;
  LargeVector<PlaneEntry> planes_;
  std::size_t last_ = static_cast<std::size_t>(-1);
};

bool pointsDown(const Vector3& normal) { return -normal[2] > downward; }

// Whole degrees in (-180, 180], without a negative zero.
double wholeDegrees(double radians) {
  double degrees = std::round(radians * 180.0 / pi);
  if (degrees > 180.0) {
    degrees -= 360.0;
  } else if (degrees <= -180.0) {
    degrees += 360.0;
  }
  return degrees + 0.0;
}

}  // namespace

double Checker::overhangArea(const Vector3& down) const { return overhangAreas({&down, 1}).front(); }

std::vector<double> Checker::overhangAreas(std::span<const Vector3> downs) const {
  const double limit = std::sin((thresholds.overhangAngle + 1.0) * pi / 180.0) + 1e-6;
  const auto& positions = topology.positions();
  // One pass over the vertices and one over the triangles for all directions, each direction's
  // values taken in the same order as alone.
  std::vector<double> beds(downs.size(), positions.empty() ? 0.0 : -std::numeric_limits<double>::infinity());
  for (const Vector3& position : positions) {
    for (std::size_t d = 0; d < downs.size(); ++d) {
      beds[d] = std::max(beds[d], dot(downs[d], position));
    }
  }
  for (double& bed : beds) {
    bed -= standTolerance;
  }
  std::vector<double> areas(downs.size(), 0.0);
  for (std::size_t t = 0; t < topology.triangles().size(); ++t) {
    // A triangle without area may name vertices that do not exist.
    if (!(topology.areas()[t] > 0.0)) {
      continue;
    }
    for (std::size_t d = 0; d < downs.size(); ++d) {
      const Vector3& down = downs[d];
      if (!(dot(down, topology.normals()[t]) > limit)) {
        continue;
      }
      // Depths are worked out for the few overhanging triangles only, not kept for every vertex.
      const auto& corners = topology.triangles()[t];
      const bool resting = std::all_of(corners.begin(), corners.end(), [&](std::int64_t corner) {
        return dot(down, positions[static_cast<std::size_t>(corner)]) >= beds[d];
      });
      if (!resting) {
        areas[d] += topology.areas()[t];
      }
    }
  }
  return areas;
}

std::optional<SuggestedOrientation> Checker::suggestedOrientation(const std::vector<Ceiling>& ceilings,
                                                                  double contactArea) const {
  const std::size_t triangleCount = topology.triangles().size();
  PlaneTable table(triangleCount);
  // The keys of a batch of triangles first, with their slots fetched, then the batch in order: on a
  // large mesh each first probe would otherwise wait for memory.
  constexpr std::size_t batch = 32;
  struct Keyed {
    PlaneKey key;
    std::size_t hash;
    bool valid;
  };
  std::array<Keyed, batch> keyed{};
  for (std::size_t first = 0; first < triangleCount; first += batch) {
    const std::size_t count = std::min(batch, triangleCount - first);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t t = first + i;
      keyed[i].valid = false;
      if (!(topology.areas()[t] > 0.0)) {
        continue;
      }
      const Vector3& normal = topology.normals()[t];
      if (const std::optional<PlaneKey> key = planeKey(normal, dot(normal, topology.centroids()[t]))) {
        keyed[i] = {*key, hashOf(*key), true};
        table.prefetch(keyed[i].hash);
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (keyed[i].valid) {
        // A triangle with area lies below the topology's indexed range, so its index fits.
        const std::size_t t = first + i;
        table.plane(keyed[i].key, keyed[i].hash, static_cast<MeshTopology::TriangleIndex>(t)).area +=
            topology.areas()[t];
      }
    }
  }
  const LargeVector<PlaneEntry>& planes = table.planes();
  // The largest planes, equal areas in the order they first appeared, largest first: what a stable
  // sort would put first, picked in one pass.
  const auto larger = [&planes](std::size_t a, std::size_t b) {
    return planes[a].area != planes[b].area ? planes[b].area < planes[a].area : a < b;
  };
  std::vector<std::size_t> order;
  order.reserve(largestPlanes + 1);
  for (std::size_t p = 0; p < planes.size(); ++p) {
    if (order.size() == largestPlanes && !larger(p, order.back())) {
      continue;
    }
    order.insert(std::upper_bound(order.begin(), order.end(), p, larger), p);
    if (order.size() > largestPlanes) {
      order.pop_back();
    }
  }
  std::vector<Plane> largest;
  for (const std::size_t p : order) {
    const auto first = static_cast<std::size_t>(planes[p].first);
    const Vector3& normal = topology.normals()[first];
    largest.push_back({normal, dot(normal, topology.centroids()[first]), planes[p].area});
  }

  std::vector<Candidate> candidates;
  for (const Plane& plane : largest) {
    const bool supports = std::all_of(topology.positions().begin(), topology.positions().end(), [&](const Vector3& p) {
      return dot(plane.normal, p) <= plane.offset + standTolerance;
    });
    if (supports && candidates.size() < candidateLimit) {
      candidates.push_back({plane.normal, plane.area, 0.0});
    }
  }
  if (std::none_of(candidates.begin(), candidates.end(), [](const Candidate& c) { return pointsDown(c.normal); })) {
    candidates.push_back({{0.0, 0.0, -1.0}, contactArea, 0.0});
  }

  double toleratedBridges = 0.0;
  for (const Ceiling& ceiling : ceilings) {
    if (ceiling.span.kind == Span::Kind::bridge && ceiling.span.length <= thresholds.bridgeWarning) {
      toleratedBridges += ceiling.area;
    }
  }
  std::vector<Vector3> downs;
  for (const Candidate& candidate : candidates) {
    downs.push_back(candidate.normal);
  }
  const std::vector<double> overhangs = overhangAreas(downs);
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    Candidate& candidate = candidates[c];
    candidate.overhang = overhangs[c];
    if (pointsDown(candidate.normal)) {
      candidate.overhang -= toleratedBridges;
    }
    candidate.overhang = std::max(candidate.overhang, 0.0);
  }

  const Candidate& current =
      *std::find_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return pointsDown(c.normal); });
  const auto& areas = topology.areas();
  const double tolerance = std::max(0.01 * std::accumulate(areas.begin(), areas.end(), 0.0), 1.0);
  const Candidate* best = &candidates.front();
  for (const Candidate& candidate : candidates) {
    if (std::abs(candidate.overhang - best->overhang) > tolerance) {
      if (candidate.overhang < best->overhang) {
        best = &candidate;
      }
    } else if (candidate.area > best->area) {
      best = &candidate;
    }
  }

  const bool muchLessOverhang = best->overhang < current.overhang - std::max(0.2 * current.overhang, 10.0);
  const bool muchMoreContact = std::abs(best->overhang - current.overhang) <= tolerance &&
                               (current.area > 1.0 ? best->area > 2.0 * current.area : best->area > 2.0);
  const Candidate& chosen = muchLessOverhang || muchMoreContact ? *best : current;

  SuggestedOrientation orientation;
  orientation.normal = chosen.normal;
  orientation.area = chosen.area;
  orientation.isCurrent = pointsDown(chosen.normal);
  if (!orientation.isCurrent) {
    const Vector3& n = chosen.normal;
    orientation.rotationX = wholeDegrees(std::atan2(n[1], n[2]));
    orientation.rotationY = wholeDegrees(std::atan2(n[0], -std::sqrt(n[1] * n[1] + n[2] * n[2])));
  }
  return orientation;
}

}  // namespace zelto
