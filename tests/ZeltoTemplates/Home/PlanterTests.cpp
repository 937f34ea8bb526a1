// The planter: measures, checks, the flared pot against the prismatoid formula, drain holes, the
// bevel as the loft's first slab, the saucer beside it, drawing and text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Home/Planter.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace planterTests {

using namespace zelto::testing;
using Pot = Planter::Parameters;
using Shape = Planter::Shape;

const Pot standard{Shape::round, 120, 100, 8, 2, 2.4, 5, true};

Pot changed(Pot pot, Shape shape, std::int64_t holes, bool saucer) {
  pot.shape = shape;
  pot.drainHoles = holes;
  pot.saucer = saucer;
  return pot;
}

double tangent(double degrees) { return std::tan(degrees * std::numbers::pi / 180); }

// The area of the base outline offset by `by`.
double offsetArea(const Pot& p, double by) { return p.baseOutline().offset(by).signedArea().value; }

// A slab between two offsets of the base outline: mitred offsets have areas quadratic in the
// offset, so the prismatoid formula is exact.
double slab(const Pot& p, double from, double to, double height) {
  return height / 6 * (offsetArea(p, from) + 4 * offsetArea(p, (from + to) / 2) + offsetArea(p, to));
}

// The pot without holes: the outer loft less the cavity, with a bevel c as its first slab.
double potVolume(const Pot& p, double c) {
  const double H = p.height.value;
  const double w = p.wallThickness.value;
  const double f = p.floorThickness.value;
  const double s = tangent(p.taper.value);
  const double outer = c > 0 ? slab(p, -c, c * s, c) + slab(p, c * s, H * s, H - c) : slab(p, 0, H * s, H);
  return outer - slab(p, f * s - w, H * s - w, H - f);
}

TEST(PlanterTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<Planter>(), standard);
  EXPECT_EQ(Planter::examples().front(), standard);
}

TEST(PlanterTests, TheDefaultMeasuresAreTheDesignedOnes) {
  EXPECT_NEAR(standard.bottomSize(), 91.892, 5e-4);
  EXPECT_NEAR(standard.innerFloorSize(), 88.566, 5e-4);
  EXPECT_NEAR(standard.drainCircle(), 36.283, 5e-4);
  EXPECT_NEAR(standard.bottomSize() + 2 * standard.saucerGap(), 101.265, 5e-4);
  const auto centres = standard.holeCentres();
  ASSERT_EQ(centres.size(), 5u);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const double angle = (90 + 72 * static_cast<double>(i)) * std::numbers::pi / 180;
    EXPECT_NEAR(centres[i].x.value, 36.283 * std::cos(angle), 1e-3);
    EXPECT_NEAR(centres[i].y.value, 36.283 * std::sin(angle), 1e-3);
  }
  EXPECT_NEAR(std::hypot(centres[1].x.value - centres[0].x.value, centres[1].y.value - centres[0].y.value), 42.65,
              5e-3);
  const auto single = changed(standard, Shape::round, 1, true).holeCentres();
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0], Point2D(0, 0));
}

TEST(PlanterTests, EveryFailingRuleIsReportedInOrder) {
  const std::string tooThin = "wallThickness: Paroi plus fine que deux lignes de buse. (blocking)";
  const std::string fragile = "wallThickness: Paroi plus fine que trois lignes de buse : fragile. (warning)";
  const std::string tooFlared = "taper: Évasement trop fort pour la hauteur : le fond serait trop petit. (blocking)";
  const std::string tooManyHoles = "drainHoles: Trop de trous d'écoulement pour le fond. (blocking)";
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.6; });  // 1.2 and 1.8
  const struct {
    Pot parameters;
    Lines issues;
  } cases[] = {
      {{Shape::round, 120, 100, 8, 1.1, 2.4, 5, true}, {tooThin}},
      {{Shape::round, 120, 100, 8, 1.7, 2.4, 5, true}, {fragile}},
      {{Shape::round, 120, 100, 8, 1.8, 2.4, 5, true}, {}},
      // No floor left, so no room for the holes either.
      {{Shape::round, 120, 250, 20, 2, 2.4, 5, true}, {tooFlared, tooManyHoles}},
      // A floor of 39.2: a drain circle of 11.6 takes seven holes 10.1 apart, not eight 8.9 apart.
      {{Shape::round, 60, 50, 10, 2, 2.4, 7, false}, {}},
      {{Shape::round, 60, 50, 10, 2, 2.4, 8, false}, {tooManyHoles}},
      {{Shape::round, 60, 50, 10, 2, 2.4, 1, false}, {}},
      {{Shape::square, 40, 30, 0, 2, 2.4, 2, false}, {}},  // a drain circle of 10
      {{Shape::round, 120, 250, 20, 2, 2.4, 0, true}, {tooFlared}},
      {{Shape::hexagon, 120, 250, 20, 1.1, 2.4, 12, true}, {tooThin, tooFlared, tooManyHoles}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(wideNozzle)), c.issues)
        << c.parameters.wallThickness.value << " " << c.parameters.drainHoles;
  }
}

// Six Ø 6 drain holes on a circle of 11.607 in a floor of 39.21, 11.607 apart: widened by 5.55 as
// polyholes of 23 sides they reach 5.8293, past the 5.8034 halfway to the next; by 5.45, 5.7788;
// as circles, 5.775. Run together, they would cut out the middle of the floor.
TEST(PlanterTests, CompensatedDrainHolesMustLeaveTheFloorWhole) {
  const std::string pierced = "drainHoles: Fond percé par le trou compensé. (blocking)";
  const Pot pot{Shape::round, 60, 50, 10, 2, 2.4, 6, false};
  const PrintProfile round = profileWith([](PrintProfile& p) { p.holeCompensation = 5.55; });
  const struct {
    Pot parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {pot, polyholeProfile(5.55), {pierced}},
      {pot, polyholeProfile(5.45), {}},
      {pot, round, {}},
      // One hole in the middle reaches the floor's edge, 19.6 away, widened by 34.
      {{Shape::round, 60, 50, 10, 2, 2.4, 1, false}, polyholeProfile(34), {pierced}},
      {{Shape::round, 60, 50, 10, 2, 2.4, 1, false}, polyholeProfile(30), {}},
      {{Shape::round, 60, 50, 10, 2, 2.4, 0, false}, polyholeProfile(34), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.drainHoles << " " << c.profile.holeCompensation.value;
  }
  expectHoleWallLimit<Planter>(pot, polyholeProfile(5.45), polyholeProfile(5.55), pierced, 6);
}

TEST(PlanterTests, ThePotIsTheDifferenceOfTwoPrismatoids) {
  const struct {
    Pot parameters;
    double edgeRadius;
    double bevel;
  } cases[] = {
      {changed(standard, Shape::round, 0, false), 0, 0},
      {changed(standard, Shape::square, 0, false), 0, 0},
      {changed(standard, Shape::hexagon, 0, false), 0, 0},
      {{Shape::hexagon, 90, 80, 0, 2, 2.4, 0, false}, 0, 0},
      {{Shape::square, 100, 120, 5, 2, 2.4, 0, false}, 0, 0},
      // With a bevel: the edge radius, or half the wall.
      {changed(standard, Shape::round, 0, false), 0.6, 0.6},
      {changed(standard, Shape::square, 0, false), 3, 1},
  };
  for (const auto& c : cases) {
    const Pot& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.shape)) + " " + std::to_string(c.bevel));
    const Solid pot = build<Planter>(p, edgeRadius(c.edgeRadius));
    expectPrintableBody(pot, 0);
    expectVolume(pot, potVolume(p, c.bevel), 1e-6);
  }
}

TEST(PlanterTests, EachDrainHoleIsAHandleThroughTheFloor) {
  for (const std::int64_t holes : {1, 5, 12}) {
    SCOPED_TRACE(holes);
    const Pot p = changed(standard, Shape::round, holes, false);
    const Solid pot = build<Planter>(p, PrintProfile::standard());
    expectPrintableBody(pot, static_cast<int>(holes));
    expectVolume(pot, potVolume(p, 0) - static_cast<double>(holes) * standardCircleArea(3) * 2.4, 1e-6);
    const double top = 60;
    expectBounds(pot, {-top, -top, 0}, {top, top, 100}, 0.05);
  }
  EXPECT_EQ(
      refusalOf([] { (void)Planter::makeSolid(changed(standard, Shape::round, 13, false), PrintProfile::standard()); }),
      "drainHoles: doit être compris entre 0 et 12 (reçu 13).");
  EXPECT_EQ(
      refusalOf([] { (void)Planter::makeSolid(changed(standard, Shape::round, -1, false), PrintProfile::standard()); }),
      "drainHoles: doit être compris entre 0 et 12 (reçu -1).");
  // Built directly, a flare that leaves no floor is refused rather than lofted inside out.
  EXPECT_EQ(refusalOf([] {
              (void)Planter::makeSolid({Shape::round, 120, 250, 20, 2, 2.4, 0, true}, PrintProfile::standard());
            }),
            "taper: ne laisse aucun fond au pot.");
}

TEST(PlanterTests, TheSquareBevelIsTheLoftsFirstSlab) {
  const ChamferCase cases[] = {
      {"edge radius kept",
       [] {
         return build<Planter>({Shape::square, 100, 60, 0, 2, 2.4, 4, false}, edgeRadius(0.5));
       },
       0.5, 1.5, 4},
      {"half the wall",
       [] {
         return build<Planter>({Shape::square, 100, 60, 0, 2, 2.4, 4, false}, edgeRadius(3, true));
       },
       1, 1.5, 4},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectBoundedChamfer(c);
  }
}

// The shortest distance between two outlines that neither cross nor hold one another: from a corner
// of one to a side of the other.
double outlineDistance(const Profile2D& a, const Profile2D& b) {
  const auto toSide = [](const Point2D& p, const Point2D& from, const Point2D& to) {
    const double dx = to.x.value - from.x.value, dy = to.y.value - from.y.value;
    const double along = ((p.x.value - from.x.value) * dx + (p.y.value - from.y.value) * dy) / (dx * dx + dy * dy);
    const double t = std::clamp(along, 0.0, 1.0);
    return std::hypot(p.x.value - from.x.value - t * dx, p.y.value - from.y.value - t * dy);
  };
  double shortest = std::numeric_limits<double>::infinity();
  for (const auto& [corners, sides] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    for (const Profile2D::Contour& contour : sides->contours) {
      for (std::size_t i = 0; i < contour.size(); ++i) {
        for (const Profile2D::Contour& other : corners->contours) {
          for (const Point2D& p : other)
            shortest = std::min(shortest, toSide(p, contour[i], contour[(i + 1) % contour.size()]));
        }
      }
    }
  }
  return shortest;
}

TEST(PlanterTests, TheSaucerStandsBesideThePotAndLiftsIt) {
  for (const Shape shape : Planter::allShapes) {
    const Pot p = changed(standard, shape, 5, true);
    SCOPED_TRACE(std::string(rawValue(shape)));
    const Solid both = build<Planter>(p, PrintProfile::standard());
    expectClosedSolid(both);
    const Solid pot = build<Planter>(changed(p, shape, 5, false), PrintProfile::standard());
    const auto potBox = pot.boundingBox();
    ASSERT_TRUE(potBox.has_value());
    // The two bodies apart: the saucer is the low one.
    const std::vector<Mesh> bodies = both.toMesh().bodies();
    ASSERT_EQ(bodies.size(), 2u);
    const bool saucerFirst = bodies[0].boundingBox()->max.z.value < bodies[1].boundingBox()->max.z.value;
    const Solid saucer(bodies[saucerFirst ? 0 : 1]);
    const Profile2D rim = pot.section(p.height.value - 1e-3);
    // The saucer comes back from the mesh, whose corners are single precision floats.
    expectVolume(both, pot.volume().value + saucer.volume().value, 1e-6);
    const double g = p.saucerGap();
    const double w = 2;
    const double f = 2.4;
    // Shell, and four ribs w wide and 3 high from radius 10 to the saucer's inner wall.
    const double innerReach = shape == Shape::square ? 0 : p.bottomSize() / 2 + g;
    const double shell = offsetArea(p, g + w) * (f + 12) - offsetArea(p, g) * 12;
    if (shape == Shape::round) {
      expectVolume(saucer, shell + 4 * w * 3 * (innerReach - 10), 1e-4);
    } else {
      EXPECT_GT(saucer.volume().value, shell + 4 * w * 3 * (p.bottomSize() / 2 + g - 10));
    }
    const auto saucerBox = saucer.boundingBox();
    ASSERT_TRUE(saucerBox.has_value());
    // 10 mm clear of the rim (up to the float corners), and no more than the fan of directions the
    // move is chosen over allows.
    const double gap = outlineDistance(rim, saucer.section(f + 6));
    EXPECT_GE(gap, 10 - 1e-4);
    EXPECT_LT(gap, 10.05);
    EXPECT_GT(saucerBox->min.x.value + saucerBox->min.y.value, potBox->min.x.value + potBox->min.y.value);
    EXPECT_NEAR(saucerBox->min.z.value, 0, 1e-12);
    EXPECT_NEAR(saucerBox->max.z.value, f + 12, 1e-5);
    // Above its ribs, the saucer is a wall (g + w) beyond the pot's foot all round.
    const auto wall = saucer.section(f + 6).bounds();
    ASSERT_TRUE(wall.has_value());
    EXPECT_NEAR(wall->max.y.value - wall->min.y.value, p.bottomSize() + 2 * (g + w), 0.05);
  }
}

TEST(PlanterTests, TheDefaultPotAndSaucerFitACommonBed) {
  const auto box = build<Planter>(standard, PrintProfile::standard()).boundingBox();
  ASSERT_TRUE(box.has_value());
  // 120 mm pot and 105 mm saucer, 10 mm apart along the diagonal: (60 + 10 + 52.6) / √2 + 52.6 + 60.
  EXPECT_NEAR(box->max.x.value - box->min.x.value, 199.34, 0.1);
  EXPECT_NEAR(box->max.y.value - box->min.y.value, 199.34, 0.1);
  EXPECT_LE(box->max.x.value - box->min.x.value, 200);
}

TEST(PlanterTests, TheDrawingShowsWallFloorHolesAndHeight) {
  const auto dimensions = Planter::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 4u);
  const double values[] = {2, 2.4, 6, 100};
  const char* keys[] = {"wallThickness", "floorThickness", "drainHoles", "height"};
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_NEAR(dimensions[i].value().value, values[i], 1e-9);
    EXPECT_EQ(dimensions[i].parameter, keys[i]);
  }
  EXPECT_EQ(dimensions[2].count, 5);
  EXPECT_NEAR(dimensions[2].from.y.value, standard.drainCircle(), 1e-12);
  EXPECT_EQ(Planter::dimensions(changed(standard, Shape::round, 0, true), PrintProfile::standard()).size(), 3u);
}

TEST(PlanterTests, TheDescriptionNamesTheSaucerWhenThereIsOne) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(Planter::shortDescription(standard).string(), "Pot de fleurs de 120 × 100 mm et sa soucoupe");
  EXPECT_EQ(Planter::shortDescription({Shape::hexagon, 90.5, 80, 0, 2, 2.4, 1, false}).string(),
            "Pot de fleurs de 90,5 × 80 mm");
}

}  // namespace planterTests
}  // namespace zelto
