#include "ZeltoExport/Drawings/StraightRuns.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

namespace zelto {

namespace {

using Segment = ProjectedPolyline::Segment;

struct PointLess {
  bool operator()(PlanePoint a, PlanePoint b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};

// The segments meeting at each end point, by exact position.
using Meetings = std::map<PlanePoint, std::vector<std::size_t>, PointLess>;

class RunBuilder {
 public:
  RunBuilder(const std::vector<Segment>& segments, double epsilon)
      : segments_(segments), epsilon_(epsilon), used_(segments.size(), false) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
      // A segment that cannot be drawn joins nothing (and NaN would break the map's order).
      if (!isFinite(segments[i].first) || !isFinite(segments[i].second)) {
        used_[i] = true;
        continue;
      }
      meetings_[segments[i].first].push_back(i);
      meetings_[segments[i].second].push_back(i);
    }
  }

  std::vector<Segment> runs() {
    std::vector<Segment> result;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      if (used_[i]) {
        continue;
      }
      used_[i] = true;
      // Extend the far end of each side while the run goes straight on.
      const PlanePoint end = extend(i, segments_[i].second, segments_[i].first);
      const PlanePoint start = extend(i, segments_[i].first, end);
      result.emplace_back(start, end);
    }
    return result;
  }

 private:
  // From `at`, the run's end on the side away from `other`, through segments not yet used.
  PlanePoint extend(std::size_t segment, PlanePoint at, PlanePoint other) {
    std::size_t current = segment;
    for (;;) {
      const std::vector<std::size_t>& meeting = meetings_.at(at);
      if (meeting.size() != 2 || meeting[0] == meeting[1]) {
        return at;
      }
      const std::size_t next = meeting[0] == current ? meeting[1] : meeting[0];
      if (used_[next]) {
        return at;
      }
      const PlanePoint far = segments_[next].first == at ? segments_[next].second : segments_[next].first;
      const PlanePoint line = far - other;
      const double span = length(line);
      const bool straightOn =
          dot(at - other, far - at) > 0 && span > 0 && std::abs(cross(line, at - other)) <= epsilon_ * span;
      if (!straightOn) {
        return at;
      }
      used_[next] = true;
      current = next;
      at = far;
    }
  }

  const std::vector<Segment>& segments_;
  double epsilon_;
  std::vector<bool> used_;
  Meetings meetings_;
};

}  // namespace

std::vector<Segment> straightRuns(const std::vector<Segment>& segments, double epsilon) {
  return RunBuilder(segments, epsilon).runs();
}

}  // namespace zelto
