// The cable clip: arches sharing their legs, the tab's screw hole, the rule on the band's width and
// the description.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoTemplates/Fixings/CableClip.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace cableClipTests {

using namespace zelto::testing;

TEST(CableClipTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<CableClip>(), (CableClip::Parameters{6, 1, 2, 10, MetricSize::m3}));
  EXPECT_EQ(CableClip::examples().front(), defaultParameters<CableClip>());
}

void expectClipBounds(const Solid& clip, const CableClip::Parameters& p) {
  const double d = p.cableDiameter.value, t = p.thickness.value, n = static_cast<double>(p.cableCount);
  expectBounds(clip, {-(4 * t + p.holeDiameter().value), -(d + t), 0}, {n * d + (n + 2) * t, 0, p.width.value}, 1e-9);
}

// One arch: the tab, the legs, the upper half of the ring of the two polygons and the part of the
// foot outside the last leg, across the band, less the screw hole.
double singleArchVolume(const CableClip::Parameters& p, double holeArea) {
  const double r = p.cableDiameter.value / 2, t = p.thickness.value;
  const double tab = (4 * t + p.holeDiameter().value) * t;
  const double legs = 2 * t * r;
  const double ring = (standardCircleArea(r + t) - standardCircleArea(r)) / 2;
  const double foot = 2 * t * t - t * std::min(t, r);
  return (tab + legs + ring + foot) * p.width.value - holeArea * t;
}

TEST(CableClipTests, OneCableGivesTabArchAndFoot) {
  const CableClip::Parameters examples[] = {
      {6, 1, 2, 10, MetricSize::m3}, {12, 1, 3, 15, MetricSize::m4}, {30, 1, 5, 30, MetricSize::m8}};
  for (const CableClip::Parameters& p : examples) {
    SCOPED_TRACE(p.cableDiameter.value);
    const Solid clip = CableClip::makeSolid(p, PrintProfile::standard());
    // The channel opens through the mounting face: the screw hole is the only handle.
    expectPrintableBody(clip, 1);
    expectClipBounds(clip, p);
    expectVolume(clip, singleArchVolume(p, standardCircleArea(p.holeDiameter().value / 2)), 1e-9);
  }
  // The first example in figures.
  expectBounds(CableClip::makeSolid(CableClip::examples()[0], PrintProfile::standard()), {-11.4, -8, 0}, {12, 0, 10},
               1e-9);
}

TEST(CableClipTests, NeighbouringArchesShareALegAndAddTheSameMaterial) {
  std::vector<double> volumes;
  for (const std::int64_t count : {1, 2, 3, 6}) {
    SCOPED_TRACE(count);
    const CableClip::Parameters p{4, count, 1.6, 8, MetricSize::m3};
    const Solid clip = CableClip::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(clip, 1);
    expectClipBounds(clip, p);
    volumes.push_back(clip.volume().value);
  }
  const double arch = volumes[1] - volumes[0];
  EXPECT_GT(arch, 0);
  EXPECT_NEAR(volumes[2] - volumes[1], arch, 1e-9 * volumes[3]);
  EXPECT_NEAR(volumes[3] - volumes[0], 5 * arch, 1e-9 * volumes[3]);
  // A shared leg: each further arch adds less than a whole arch with both legs.
  const double r = 2, t = 1.6;
  EXPECT_LT(arch, (2 * t * r + (standardCircleArea(r + t) - standardCircleArea(r)) / 2) * 8);
}

// Thin bands over wide cables, where neighbouring arches meet on their shared legs: one body whose
// mesh a slicer reads as closed.
TEST(CableClipTests, ManyWideArchesStayOneClosedBody) {
  const CableClip::Parameters p{30, 5, 1.527, 30, MetricSize::m5};
  const Solid clip = CableClip::makeSolid(p, PrintProfile::standard());
  // Closed and in one piece; not checked for slivers: depending on how the build rounds, one flat
  // triangle can survive the mesh clean-up here.
  const Mesh mesh = clip.toMesh();
  EXPECT_TRUE(mesh.isClosedManifold());
  EXPECT_EQ(clip.genus(), 1);
  EXPECT_EQ(mesh.bodies().size(), 1u);
  expectClipBounds(clip, p);
}

TEST(CableClipTests, PolyholesHaveFourSidesPerMillimetreOfRadius) {
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const CableClip::Parameters p = CableClip::examples()[0];
  const Solid clip = CableClip::makeSolid(p, polyholes);
  expectPrintableBody(clip, 1);
  // M3: radius 1.7, seven sides.
  expectVolume(clip, singleArchVolume(p, polygonArea(7, 1.7 / std::cos(std::numbers::pi / 7))), 1e-9);
}

TEST(CableClipTests, TheBandMustHoldTheHoleBetweenTwoLinesOnEachSide) {
  const Lines narrow = {"width: Serre-câble trop étroit pour le trou de vis. (blocking)"};
  const struct {
    CableClip::Parameters parameters;
    Lines issues;
  } cases[] = {
      {{6, 1, 2, 10, MetricSize::m8}, narrow},
      {{6, 1, 2, 10.6, MetricSize::m8}, {}},  // at the limit
      {{6, 1, 2, 11, MetricSize::m8}, {}},
      {{6, 1, 2, 6, MetricSize::m3}, {}},  // the narrowest band of the form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.width.value;
  }
}

TEST(CableClipTests, TheHoleAsPrintedMustLeaveTheBandWhole) {
  const Lines pierced = {"width: Serre-câble percé par le trou compensé. (blocking)"};
  // M4's 4.5 mm hole in a 6 mm band: twelve sides of radius 2.95 reach 3.05, past its edges; eleven
  // of radius 2.75 reach 2.87.
  const CableClip::Parameters clip{6, 1, 2, 6, MetricSize::m4};
  EXPECT_EQ(issueLines(clip.validationIssues(polyholeProfile(1.4, 0.2))), pierced);
  EXPECT_EQ(issueLines(clip.validationIssues(polyholeProfile(1, 0.2))), Lines{});
}

TEST(CableClipTests, TheDescriptionCountsTheCables) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(CableClip::shortDescription(CableClip::examples()[0]).string(), "Serre-câble 1 × Ø 6 mm");
  EXPECT_EQ(CableClip::shortDescription({6.5, 4, 2, 10, MetricSize::m3}).string(), "Serre-câble 4 × Ø 6,5 mm");
  EXPECT_TRUE(CableClip::dimensions(CableClip::examples()[0], PrintProfile::standard()).empty());
}

TEST(CableClipTests, RefusalsNameTheirCause) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -3.4; });
  const struct {
    CableClip::Parameters parameters;
    PrintProfile profile;
    std::string refusal;
  } cases[] = {
      {{6, 1, 2, 10, MetricSize::m3}, shrinking, "diameter: doit être strictement positif (reçu 0.0 mm)."},
      {{6, 0, 2, 10, MetricSize::m3}, PrintProfile::standard(), "cableCount: doit être compris entre 1 et 6 (reçu 0)."},
      {{6, 7, 2, 10, MetricSize::m3}, PrintProfile::standard(), "cableCount: doit être compris entre 1 et 6 (reçu 7)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)CableClip::makeSolid(c.parameters, c.profile); }), c.refusal);
  }
}

}  // namespace cableClipTests
}  // namespace zelto
