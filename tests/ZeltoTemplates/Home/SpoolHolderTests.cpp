// The spool holder: measures, checks, the plate with its countersunk screw holes and the hollow
// axle against closed forms, the ring that holds a hanging spool, bevel, drawing and text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Home/SpoolHolder.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace spoolHolderTests {

using namespace zelto::testing;
using Holder = SpoolHolder::Parameters;

const Holder standard{53, 70, 2.4, 6, MetricSize::m4, true};

double segments(double radius) { return static_cast<double>(Tessellation::standard.segmentsForRadius(radius)); }

// The volume of the polygon (x, y) = (r, z) revolved with the tessellation of its widest radius:
// the first moment times 2π, scaled by n·sin(2π/n)/(2π) for n segments.
double revolvedVolume(const std::vector<std::array<double, 2>>& section) {
  double moment = 0;
  double widest = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const auto& [x0, y0] = section[i];
    const auto& [x1, y1] = section[(i + 1) % section.size()];
    moment += (x0 + x1) * (x0 * y1 - x1 * y0) / 6;
    widest = std::max(widest, x0);
  }
  const double n = segments(widest);
  return std::abs(moment) * n * std::sin(2 * std::numbers::pi / n);
}

double axleVolume(const Holder& p) {
  const double t = p.plateThickness.value;
  const double ra = p.axleRadius();
  const double rr = p.ringRadius();
  const double ri = p.boreRadius();
  const double top = p.top();
  return revolvedVolume({{ri, t - 1}, {ra, t - 1}, {ra, top - 2 - (rr - ra)}, {rr, top - 2}, {rr, top}, {ri, top}});
}

// One screw's way through the plate: the hole up to the countersink, then the countersink as a
// true cone. The way is one revolution divided as its widest circle, 0.5 mm above the plate.
double wayVolume(const Holder& p) {
  const double t = p.plateThickness.value;
  const double r = p.holeDiameter() / 2;
  const double k = p.sink();
  const double n = segments(r + k + (k > 0 ? 0.5 : 0));
  const double cone = std::numbers::pi / 3 * k * (r * r + r * (r + k) + (r + k) * (r + k));
  return polygonArea(n, r) * (t - k) + cone;
}

double plateArea(const Holder& p) {
  return Profile2D::roundedRectangle(p.plateSide(), p.plateSide(), 6, Tessellation::standard).signedArea().value;
}

TEST(SpoolHolderTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<SpoolHolder>(), standard);
  EXPECT_EQ(SpoolHolder::examples().front(), standard);
}

TEST(SpoolHolderTests, AxleRingPlateAndHolesFollowTheSpool) {
  const auto examples = SpoolHolder::examples();
  const struct {
    Holder parameters;
    double axle;
    double ring;
    double bore;
    double top;
    double plate;
    double sink;
  } cases[] = {
      {standard, 23.5, 25.75, 21.1, 84, 83, 2.45},
      {examples[1], 16, 18.25, 13.6, 69, 68, 1.45},
      {examples[2], 25, 27.25, 22.6, 116, 86, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.diameter.value);
    EXPECT_NEAR(c.parameters.axleRadius(), c.axle, 1e-12);
    EXPECT_NEAR(c.parameters.ringRadius(), c.ring, 1e-12);
    EXPECT_NEAR(c.parameters.boreRadius(), c.bore, 1e-12);
    EXPECT_NEAR(c.parameters.top(), c.top, 1e-12);
    EXPECT_NEAR(c.parameters.plateSide(), c.plate, 1e-12);
    EXPECT_NEAR(c.parameters.sink(), c.sink, 1e-12);
  }
  EXPECT_EQ(standard.holeCentres()[2], Point2D(33.5, 33.5));
}

TEST(SpoolHolderTests, EveryFailingRuleIsReportedInOrder) {
  const std::string thinAxle = "axleWall: Paroi de l'axe plus fine que deux lignes de buse. (blocking)";
  const std::string bendingAxle =
      "axleWall: Paroi de l'axe plus fine que trois lignes de buse : l'axe peut plier. (warning)";
  const std::string thinPlate = "plateThickness: Platine trop fine pour la fraisure des vis. (blocking)";
  const std::string notched = "screwSize: Platine percée par le trou compensé. (blocking)";
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 1.0; });  // 2 and 3
  const struct {
    Holder parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {standard, PrintProfile::standard(), {}},
      {{53, 70, 1.6, 6, MetricSize::m4, true}, wideNozzle, {thinAxle}},
      {{53, 70, 2.4, 6, MetricSize::m4, true}, wideNozzle, {bendingAxle}},
      {{53, 70, 3, 6, MetricSize::m4, true}, wideNozzle, {}},
      // An M8 countersink is 4.15 deep: a 4 mm plate cannot hold it, a plain hole it can. Its
      // head's Ø 17.3 opens 0.65 past the edges of any plate, the holes standing 8 in from them.
      {{53, 70, 2.4, 4, MetricSize::m8, true}, PrintProfile::standard(), {thinPlate, notched}},
      {{53, 70, 2.4, 6, MetricSize::m8, true}, PrintProfile::standard(), {notched}},
      {{53, 70, 2.4, 4, MetricSize::m8, false}, PrintProfile::standard(), {}},
      {{53, 70, 1.6, 5, MetricSize::m8, true}, wideNozzle, {thinAxle, thinPlate, notched}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.parameters.axleWall.value;
  }
}

TEST(SpoolHolderTests, PlateAndAxleMatchTheirClosedForms) {
  EXPECT_NEAR(axleVolume(standard), 27634.2, 0.1);
  const auto examples = SpoolHolder::examples();
  for (const Holder& p : {standard, examples[1], examples[2]}) {
    SCOPED_TRACE(p.diameter.value);
    const Solid holder = build<SpoolHolder>(p, PrintProfile::standard());
    // Four screw holes; the plate closes the axle's bore into a pocket.
    expectPrintableBody(holder, 4);
    const double t = p.plateThickness.value;
    const double ra = p.axleRadius();
    const double ri = p.boreRadius();
    const double n = segments(p.ringRadius());
    const double inPlate = n * std::sin(2 * std::numbers::pi / n) / 2 * (ra * ra - ri * ri);
    // The countersinks are measured as true cones.
    expectVolume(holder, plateArea(p) * t - 4 * wayVolume(p) + axleVolume(p) - inPlate, 2e-4);
    const double half = p.plateSide() / 2;
    expectBounds(holder, {-half, -half, 0}, {half, half, p.top()}, 1e-9);
  }
}

TEST(SpoolHolderTests, TheRingStopsAHangingSpoolYetLetsALiftedOnePass) {
  const Solid holder = build<SpoolHolder>(standard, PrintProfile::standard());
  const Profile2D ring = holder.section(standard.top() - 1);
  // How far the ring reaches from a centre.
  const auto reach = [&](double centreY) {
    double farthest = 0;
    for (const auto& contour : ring.contours) {
      for (const Point2D& point : contour) {
        farthest = std::max(farthest, std::hypot(point.x.value, point.y.value - centreY));
      }
    }
    return farthest;
  };
  const double hole = standard.diameter.value / 2;
  // Lifted onto the axle's line, the spool's hole clears the ring.
  EXPECT_LT(reach(0), hole);
  // Hanging, the hole rests on the axle's top, 3 mm below the axle's line: the ring catches it.
  const double hanging = standard.axleRadius() - hole;
  EXPECT_NEAR(hanging, -3, 1e-12);
  EXPECT_GT(reach(hanging), hole);
  // The axle is hollow and open at the top.
  EXPECT_EQ(ring.normalizedWinding().contours.size(), 2u);
}

TEST(SpoolHolderTests, TheScrewHeadsSinkFlushInThePlate) {
  const Solid holder = build<SpoolHolder>(standard, PrintProfile::standard());
  // The way is one revolution, divided as the countersink's top 0.5 mm above the plate.
  const double n = segments(2.25 + 2.45 + 0.5);
  const double plate = plateArea(standard);
  const auto cut = [&](double z) { return plate - holder.section(z).signedArea().value; };
  // The clearance hole of an M4, then the countersink reaching the head's 9.4 mm at the face.
  EXPECT_NEAR(cut(1), 4 * polygonArea(n, 2.25), 1e-3);
  EXPECT_NEAR(cut(6 - 1e-3), 4 * polygonArea(n, 4.7 - 1e-3), 1e-3);
  const Solid plain = build<SpoolHolder>({53, 70, 2.4, 6, MetricSize::m4, false}, PrintProfile::standard());
  EXPECT_NEAR(plate - plain.section(6 - 1e-3).signedArea().value, 4 * standardCircleArea(2.25), 1e-3);
}

TEST(SpoolHolderTests, TheBevelStaysUnderTheCountersinks) {
  const ChamferCase cases[] = {
      {"edge radius kept", [] { return build<SpoolHolder>(standard, edgeRadius(1)); }, 1, 3, 4},
      {"half the plate under the countersinks", [] { return build<SpoolHolder>(standard, edgeRadius(5)); },
       (6 - 2.45) / 2, 3, 4},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectBoundedChamfer(c);
  }
}

// Each hole stands 8 mm in from two edges of the plate. The M4 countersink opens at the top face
// on the head's Ø 9.4, a revolution for polyholes too: widened by 6.65 it reaches 8.025, by 6.55
// 7.975. The plain M6 hole (Ø 6.6) widened by 9.35 as a polyhole of 32 sides reaches 8.0136; by
// 9.3, 7.9885; as a circle widened by 9.35, 7.975.
TEST(SpoolHolderTests, TheCompensatedHolesMustLeaveThePlateAWall) {
  const std::string pierced = "screwSize: Platine percée par le trou compensé. (blocking)";
  const Holder plain{53, 70, 2.4, 8, MetricSize::m6, false};
  const struct {
    Holder parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {standard, polyholeProfile(6.65), {pierced}},
      {standard, roundHoleProfile(6.65), {pierced}},
      {standard, polyholeProfile(6.55), {}},
      {plain, polyholeProfile(9.35), {pierced}},
      {plain, polyholeProfile(9.3), {}},
      {plain, roundHoleProfile(9.35), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << rawValue(c.parameters.screwSize) << " " << c.profile.holeCompensation.value
        << (c.profile.polyholes ? " polyholes" : "");
  }
  // A countersink opened through an edge only notches the top face; a hole opened through its
  // edges cuts the plate's corners off.
  expectPrintableBody(SpoolHolder::makeSolid(standard, polyholeProfile(6.55)), 4);
  expectHoleWallLimit<SpoolHolder>(plain, polyholeProfile(9.3), polyholeProfile(9.35), pierced, 4);
}

TEST(SpoolHolderTests, AWallThatLeavesNoBoreIsRefused) {
  EXPECT_EQ(refusalOf([] {
              (void)SpoolHolder::makeSolid({25, 70, 10, 6, MetricSize::m4, true}, PrintProfile::standard());
            }),
            "axleWall: ne laisse pas d'alésage dans l'axe.");
}

TEST(SpoolHolderTests, TheDrawingShowsAxleRingLengthPlateAndHoles) {
  const auto dimensions = SpoolHolder::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 5u);
  const double values[] = {47, 51.5, 78, 6, 4.5};
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_NEAR(dimensions[i].value().value, values[i], 1e-12);
  }
  EXPECT_EQ(dimensions[0].parameter, "diameter");
  EXPECT_EQ(dimensions[1].parameter, std::nullopt);
  EXPECT_EQ(dimensions[2].parameter, "spoolWidth");
  EXPECT_EQ(dimensions[3].parameter, "plateThickness");
  EXPECT_EQ(dimensions[4].parameter, "screwSize");
  EXPECT_EQ(dimensions[4].count, 4);
  EXPECT_EQ(SpoolHolder::sectionPlane(standard, PrintProfile::standard()), Millimeters(0));
}

TEST(SpoolHolderTests, TheDescriptionNamesHoleAndSpool) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(SpoolHolder::shortDescription(standard).string(), "Porte-bobine Ø 53 mm pour bobine de 70 mm");
  EXPECT_EQ(SpoolHolder::shortDescription({52.5, 70, 2.4, 6, MetricSize::m4, true}).string(),
            "Porte-bobine Ø 52,5 mm pour bobine de 70 mm");
}

}  // namespace spoolHolderTests
}  // namespace zelto
