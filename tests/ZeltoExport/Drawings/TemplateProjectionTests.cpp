// Every template's default part through the drawing's geometry: front and top views and measures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ZeltoExport/Drawings/EdgeProjector.hpp"
#include "ZeltoExport/Drawings/PartMeasures.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Support/RegisteredTemplates.hpp"

namespace zelto {
namespace templateProjectionTests {

using Segment = ProjectedPolyline::Segment;

std::vector<Segment> segmentsOf(const std::vector<ProjectedPolyline>& lines) {
  std::vector<Segment> segments;
  for (const ProjectedPolyline& line : lines) {
    const std::size_t n = line.points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      segments.emplace_back(line.points[i], line.points[i + 1]);
    }
    if (line.isClosed && n > 2) {
      segments.emplace_back(line.points[n - 1], line.points[0]);
    }
  }
  return segments;
}

// How long `b` runs along `a` within `t` of it: both ends of `b` near a's line and `b` along it,
// then the overlap of their extents along it. A short chord of an arc that leaves a line
// tangentially stays within `t` of it for a while at a few degrees: that is a second line, not the
// same one drawn twice, so segments more than 2° apart never repeat each other.
double overlap(const Segment& a, const Segment& b, double t) {
  const PlanePoint d = a.second - a.first;
  const PlanePoint e = b.second - b.first;
  const double size = length(d);
  if (!(size > 0) || std::abs(cross(d, b.first - a.first)) > t * size ||
      std::abs(cross(d, b.second - a.first)) > t * size || std::abs(cross(d, e)) > 0.035 * size * length(e)) {
    return 0;
  }
  const double s0 = dot(d, b.first - a.first) / size;
  const double s1 = dot(d, b.second - a.first) / size;
  return std::min(size, std::max(s0, s1)) - std::max(0.0, std::min(s0, s1));
}

// The longest stretch that two different segments both draw, sweeping along x.
double longestRepeat(std::vector<Segment> segments, double t) {
  for (Segment& s : segments) {
    if (s.second.x < s.first.x) {
      std::swap(s.first, s.second);
    }
  }
  std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) { return a.first.x < b.first.x; });
  double longest = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    for (std::size_t j = i + 1; j < segments.size() && segments[j].first.x <= segments[i].second.x + t; ++j) {
      longest = std::max({longest, overlap(segments[i], segments[j], t / 4), overlap(segments[j], segments[i], t / 4)});
    }
  }
  return longest;
}

class TemplateProjectionTests : public testing::RegisteredTemplateTest {};

TEST_P(TemplateProjectionTests, TheDefaultPartHasCleanViewsAndMeasures) {
  const Mesh mesh = descriptor.build(descriptor.schema().defaults(), PrintProfile::standard()).toMesh();
  const EdgeProjector projector(ProjectionMesh(mesh), 25);
  const double tolerance = 0.05;
  for (const ProjectionFrame& frame : {ProjectionFrame::front(), ProjectionFrame::top()}) {
    const ProjectedView view = projector.project(frame, tolerance);
    EXPECT_FALSE(view.visible.empty());
    // Lines that merely touch or cross share less than the welding radius.
    EXPECT_LE(longestRepeat(segmentsOf(view.visible), tolerance), tolerance);
  }
  const std::optional<BoundingBox> box = mesh.boundingBox();
  ASSERT_TRUE(box.has_value());
  const PartMeasures measures = PartMeasures::measure(mesh, {}, (box->min.z.value + box->max.z.value) / 2);
  for (const double wall : measures.wallThicknesses()) {
    EXPECT_GT(wall, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateProjectionTests, testing::registeredPositions(), testing::positionName);

}  // namespace templateProjectionTests
}  // namespace zelto
