#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "ZeltoApp/Viewport/PlateRuler.hpp"

namespace zelto::plateRulerTests {

using Edge = PlateRuler::Edge;
using Mark = PlateRuler::Mark;

PlateRuler centredBed(double width, double depth, DisplayUnit unit) {
  return PlateRuler({-width / 2, -depth / 2}, {width / 2, depth / 2}, unit);
}

long long count(const std::vector<PlateRuler::Tick>& ticks, Mark mark) {
  return std::count_if(ticks.begin(), ticks.end(), [&](const PlateRuler::Tick& t) { return t.mark == mark; });
}

// Label distances are sums of rounded products.
void expectPointNear(PlanePoint actual, PlanePoint expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(PlateRulerTests, AMillimetreBedIsGraduatedEveryMillimetreAndNumberedEveryCentimetre) {
  const PlateRuler ruler = centredBed(220, 220, DisplayUnit::millimeters);
  const PlateRuler::Measures& m = ruler.measures();
  EXPECT_DOUBLE_EQ(m.step, 1);
  EXPECT_NEAR(m.majorLength, 4.62, 1e-12);
  EXPECT_NEAR(m.mediumLength, 3.003, 1e-12);
  EXPECT_NEAR(m.minorLength, 1.848, 1e-12);
  EXPECT_NEAR(m.tickWidth, 0.275, 1e-12);
  EXPECT_NEAR(m.textHeight, 1.76, 1e-12);
  EXPECT_NEAR(m.labelDistance, 6.204, 1e-12);

  for (bool alongX : {true, false}) {
    const std::vector<PlateRuler::Tick> ticks = ruler.ticks(alongX);
    ASSERT_EQ(ticks.size(), 221U);
    EXPECT_DOUBLE_EQ(ticks.front().offset, -110);
    EXPECT_DOUBLE_EQ(ticks.back().offset, 110);
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end(), [](auto& a, auto& b) { return a.offset < b.offset; }));
    EXPECT_EQ(count(ticks, Mark::major), 23);
    EXPECT_EQ(count(ticks, Mark::medium), 22);
    EXPECT_EQ(ticks[5].mark, Mark::medium);  // −105
    EXPECT_EQ(ticks[10].mark, Mark::major);  // −100
  }

  const std::vector<PlateRuler::Label> labels = ruler.labels();
  ASSERT_EQ(labels.size(), 4U * 23U);
  for (std::size_t e = 0; e < 4; ++e) {
    for (std::size_t i = 0; i < 23; ++i) {
      const PlateRuler::Label& label = labels[e * 23 + i];
      EXPECT_EQ(label.edge, PlateRuler::allEdges[e]);
      EXPECT_EQ(label.value, -110 + 10 * static_cast<long long>(i));
    }
  }
  expectPointNear(labels[0].position, {-110, -110 - 6.204});
  expectPointNear(labels[23].position, {-110, 110 + 6.204});
  expectPointNear(labels[46].position, {-110 - 6.204, -110});
  expectPointNear(labels[69].position, {110 + 6.204, -110});

  const auto unit = ruler.unitLabelPosition();
  ASSERT_TRUE(unit);
  EXPECT_NEAR(unit->x, 119.724, 1e-9);
  EXPECT_NEAR(unit->y, -116.204, 1e-9);
}

TEST(PlateRulerTests, TheTickMeshStandsOutsideTheBedWithOneQuadPerTickAndEdge) {
  const PlateRuler ruler({0, 0}, {20, 10}, DisplayUnit::millimeters);
  const std::vector<PlateRuler::Quad> quads = ruler.tickQuads();
  ASSERT_EQ(quads.size(), 2U * (21 + 11));
  const float g = 0.25f * 0.5f;
  const float major = 3.6f;
  // The first tick along x, at 0, is numbered: front then back.
  EXPECT_EQ(quads[0], (PlateRuler::Quad{{{-g, -major}, {g, -major}, {g, 0}, {-g, 0}}}));
  EXPECT_EQ(quads[1], (PlateRuler::Quad{{{-g, 10}, {g, 10}, {g, 10 + major}, {-g, 10 + major}}}));
  // The last tick along y, at 10, on the left then the right.
  EXPECT_EQ(quads[quads.size() - 2],
            (PlateRuler::Quad{{{-major, 10 - g}, {0, 10 - g}, {0, 10 + g}, {-major, 10 + g}}}));
  EXPECT_EQ(quads.back(), (PlateRuler::Quad{{{20, 10 - g}, {20 + major, 10 - g}, {20 + major, 10 + g}, {20, 10 + g}}}));
  // Every quad lies outside the bed rectangle, touching it.
  for (const PlateRuler::Quad& quad : quads) {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto [x, y] : quad) {
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const bool outside = maxY <= 0 || minY >= 10 || maxX <= 0 || minX >= 20;
    EXPECT_TRUE(outside);
    EXPECT_GT((maxX - minX) * (maxY - minY), 0);
  }
}

TEST(PlateRulerTests, LargeBedsAndInchesUseCoarserSteps) {
  const PlateRuler large = centredBed(350, 350, DisplayUnit::millimeters);
  EXPECT_DOUBLE_EQ(large.measures().step, 2);
  const auto largeTicks = large.ticks(true);
  EXPECT_EQ(largeTicks.size(), 175U);  // −174 … 174
  EXPECT_EQ(count(largeTicks, Mark::medium), 0);
  EXPECT_EQ(count(largeTicks, Mark::major), 35);

  const PlateRuler inches = centredBed(220, 220, DisplayUnit::inches);
  const auto ticks = inches.ticks(false);
  ASSERT_EQ(ticks.size(), 69U);
  EXPECT_NEAR(ticks.front().offset, -107.95, 1e-9);
  EXPECT_NEAR(ticks.back().offset, 107.95, 1e-9);
  EXPECT_NEAR(ticks[1].offset - ticks[0].offset, 3.175, 1e-9);
  std::vector<long long> values;
  std::vector<double> offsets;
  for (const PlateRuler::Label& label : inches.labels()) {
    if (label.edge == Edge::left) {
      values.push_back(label.value);
      offsets.push_back(label.position.y);
    }
  }
  EXPECT_EQ(values, (std::vector<long long>{-4, -3, -2, -1, 0, 1, 2, 3, 4}));
  EXPECT_NEAR(offsets.front(), -101.6, 1e-9);
  EXPECT_NEAR(offsets.back(), 101.6, 1e-9);
  EXPECT_EQ(count(ticks, Mark::medium), 8);
  EXPECT_DOUBLE_EQ(centredBed(350, 200, DisplayUnit::inches).measures().step, 6.35);
}

TEST(PlateRulerTests, EmptyInvertedAndUnboundedBedsDrawNothingAndReturnAtOnce) {
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(PlateRuler({0, 0}, {0, 200}, DisplayUnit::millimeters).tickQuads().empty());
  EXPECT_TRUE(PlateRuler({100, 0}, {0, 200}, DisplayUnit::millimeters).tickQuads().empty());
  EXPECT_TRUE(PlateRuler({100, 0}, {0, 200}, DisplayUnit::millimeters).ticks(true).empty());

  const PlateRuler unbounded[] = {
      PlateRuler({0, 0}, {infinity, 200}, DisplayUnit::millimeters),
      PlateRuler({-infinity, 0}, {200, 200}, DisplayUnit::inches),
      PlateRuler({0, std::nan("")}, {200, 200}, DisplayUnit::millimeters),
      PlateRuler({0, 0}, {5000, 200}, DisplayUnit::millimeters),
      PlateRuler({-1e300, -1e300}, {1e300, 1e300}, DisplayUnit::millimeters),
  };
  for (const PlateRuler& ruler : unbounded) {
    EXPECT_FALSE(ruler.isDrawable());
    EXPECT_TRUE(ruler.ticks(true).empty());
    EXPECT_TRUE(ruler.ticks(false).empty());
    EXPECT_TRUE(ruler.tickQuads().empty());
    EXPECT_TRUE(ruler.labels().empty());
    EXPECT_FALSE(ruler.unitLabelPosition());
  }
  // A one-metre bed is still graduated, every 2 mm.
  EXPECT_EQ(centredBed(1000, 1000, DisplayUnit::millimeters).ticks(true).size(), 501U);
}

TEST(PlateRulerTests, LabelsOfEdgesSeenEndOnOrFromBehindAreHidden) {
  const std::set<Edge> all(PlateRuler::allEdges.begin(), PlateRuler::allEdges.end());
  struct Case {
    const char* name;
    std::vector<Vector3f> axes;
    std::set<Edge> expected;
  };
  const Case cases[] = {
      {"top view", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, all},
      {"from the right at bed height", {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {Edge::right}},
      {"from the front at bed height", {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {Edge::front}},
      {"from the back left, low", {{-0.7f, 0, -0.7f}, {-0.7f, 0, 0.7f}, {0, 1, 0.2f}}, {Edge::back, Edge::left}},
      {"from above the front right", {{0.7f, -0.4f, 0.5f}, {0.7f, 0.4f, -0.5f}, {0, 0.8f, 0.6f}}, all},
      {"two entries", {{0, 0, 1}, {1, 0, 0}}, all},
      {"no entries", {}, all},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlateRuler::visibleEdges(c.axes), c.expected) << c.name;
  }
}

TEST(PlateRulerTests, RulersAreEqualForTheSameBedAndUnit) {
  EXPECT_EQ(centredBed(220, 200, DisplayUnit::inches), centredBed(220, 200, DisplayUnit::inches));
  EXPECT_NE(centredBed(220, 200, DisplayUnit::inches), centredBed(220, 200, DisplayUnit::millimeters));
  EXPECT_NE(centredBed(220, 200, DisplayUnit::inches), centredBed(220, 210, DisplayUnit::inches));
}

TEST(PlateRulerTests, EdgesAreNamedByTheirRawValues) {
  EXPECT_EQ(rawValue(Edge::front), "front");
  EXPECT_EQ(rawValue(Edge::back), "back");
  EXPECT_EQ(rawValue(Edge::left), "left");
  EXPECT_EQ(rawValue(Edge::right), "right");
}

}  // namespace zelto::plateRulerTests
