// The brick box: form, checks, texts, the two bodies it lays out and how two boxes stack.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Bricks/BrickBox.hpp"
#include "ZeltoTemplates/Support/DimensionLines.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace brickBoxTests {

using namespace zelto::testing;
using Parameters = BrickBox::Parameters;

Parameters box(std::int64_t nx, std::int64_t ny, double height, double wall, bool stackable, BrickScale scale,
               BrickClutch clutch = BrickClutch::standard) {
  return {nx, ny, height, wall, stackable, scale, clutch};
}

TEST(BrickBoxTests, IdentityFormAndExamples) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(BrickBox::id().rawValue, "bricks.box");
  EXPECT_EQ(BrickBox::family(), TemplateFamily::bricks);
  EXPECT_EQ(BrickBox::level(), 4);
  std::vector<std::string> keys;
  for (const ParameterField& field : BrickBox::schema().fields) {
    keys.push_back(field.key);
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"studsX", "studsY", "height", "wallThickness", "stackable", "scale", "clutch"}));
  EXPECT_EQ(recordKeys<Parameters>(), keys);
  EXPECT_EQ(defaultParameters<BrickBox>(), box(4, 2, 50, 2.4, true, BrickScale::x4));
  EXPECT_EQ(BrickBox::examples().front(), defaultParameters<BrickBox>());
  EXPECT_EQ(BrickBox::shortDescription(defaultParameters<BrickBox>()).string(), "Boîte brique 4 × 2 à l'échelle ×4");
  EXPECT_EQ(BrickBox::shortDescription(box(2, 1, 30, 2, false, BrickScale::x1_5)).string(),
            "Boîte brique 2 × 1 à l'échelle ×1,5");
}

TEST(BrickBoxTests, ChecksInTheirOrder) {
  const std::string bed = "scale: Trop grand pour le plateau de l'imprimante : réduisez l'échelle. (warning)";
  const std::string thin =
      "wallThickness: Paroi trop fine pour porter le couvercle : au moins quatre lignes de buse. (blocking)";
  const std::string thick =
      "wallThickness: Paroi trop épaisse pour recevoir les tenons : réduisez-la ou augmentez l'échelle. (blocking)";
  const std::string narrow =
      "wallThickness: Couvercle trop étroit pour ses tenons : réduisez la paroi ou augmentez l'échelle. (blocking)";
  const std::string low = "height: Boîte trop basse pour son fond et son couvercle. (blocking)";
  const std::string walls =
      "scale: Parois du dessous plus fines que deux lignes de buse : augmentez l'échelle. (warning)";
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.5; });
  const struct {
    Parameters parameters;
    PrintProfile profile;
    Lines lines;
  } cases[] = {
      {box(4, 2, 50, 2.4, true, BrickScale::x4), PrintProfile::standard(), {}},
      {box(4, 4, 40, 3, true, BrickScale::x3, BrickClutch::firm), PrintProfile::standard(), {}},
      {box(2, 1, 30, 2, false, BrickScale::x6), PrintProfile::standard(), {}},
      // A ×1 stackable box: walls of 1.6 are more than 1.2.
      {box(4, 2, 30, 1.6, true, BrickScale::x1), PrintProfile::standard(), {thick}},
      // Plain ×1 with 3 mm walls: the lid is too narrow for its studs.
      {box(4, 2, 30, 3, false, BrickScale::x1), PrintProfile::standard(), {narrow}},
      {box(4, 2, 30, 1.2, false, BrickScale::x1), PrintProfile::standard(), {thin}},
      {box(4, 2, 10, 2.4, true, BrickScale::x4), PrintProfile::standard(), {low}},
      // Layout 222.6 × (110.6 + 10 + 108.2): too large either way round.
      {box(4, 2, 50, 2.4, true, BrickScale::x7), PrintProfile::standard(), {bed}},
      {box(4, 2, 50, 2.4, true, BrickScale::x1), wideNozzle, {thick, walls}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(BrickBox::shortDescription(c.parameters).string());
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.lines);
  }
}

TEST(BrickBoxTests, TheDefaultBoxAndLidMatchTheirClosedForms) {
  const Parameters p = defaultParameters<BrickBox>();
  const Solid layout = BrickBox::makeSolid(p, PrintProfile::standard());
  expectClosedSolid(layout);
  // Nothing joins the two bodies across the 10 mm gap.
  EXPECT_NEAR(Solid::box(200, 8, 100).translated(0, 36.6, -1).intersection(layout).volume().value, 0, 1e-9);
  // Box and lid: the box 127.2 × 63.2 × 50 centred, the lid 124.4 × 60.4 from y = 41.6.
  expectBounds(layout, {-63.6, -31.6, 0}, {63.6, 102.0, 50}, 1e-6);
  const std::optional<BoundingBox> lidBounds =
      Solid::box(200, 80, 60).translated(0, 72, -1).intersection(layout).boundingBox();
  ASSERT_TRUE(lidBounds.has_value());
  EXPECT_NEAR(lidBounds->min.y.value, 41.6, 1e-6);
  EXPECT_NEAR(lidBounds->max.x.value - lidBounds->min.x.value, 124.4, 1e-6);

  const double s = 4, w = 2.4, h = 50, lx = 127.2, ly = 63.2, hk = 8, zf = hk + w;
  const double tubes = 3 * (standardCircleArea(6.51 * s / 2) - standardCircleArea(2.4 * s));
  const double boxVolume = lx * ly * h - (lx - 2 * w) * (ly - 2 * w) * (h - zf) -
                           ((lx - w) * (ly - w) - (lx - 2 * w) * (ly - 2 * w)) * w - (lx - 2 * w) * (ly - 2 * w) * hk +
                           tubes * hk;
  const double lidVolume = 124.4 * 60.4 * w + 8 * standardCircleArea(2.4 * s) * 1.7 * s;
  const Solid body = BrickBox::box(p, PrintProfile::standard());
  const Solid lid = BrickBox::lid(p, PrintProfile::standard());
  expectPrintableBody(body, 0);
  expectPrintableBody(lid, 0);
  expectVolume(body, boxVolume, 1e-6);
  expectVolume(lid, lidVolume, 1e-6);
  EXPECT_NEAR(body.volume().value, 66474.1, 0.1);
  EXPECT_NEAR(lid.volume().value, 33763.4, 0.1);
  expectVolume(layout, boxVolume + lidVolume, 1e-6);
}

// The lid closes the box, and a second box stands on it: its tubes and skirt take the studs, and
// the two touch without overlapping.
TEST(BrickBoxTests, TwoBoxesStackOnTheLid) {
  const Parameters p = defaultParameters<BrickBox>();
  const double h = p.height.value;
  const Solid body = BrickBox::box(p, PrintProfile::standard());
  const Solid closed = body.union_(BrickBox::lid(p, PrintProfile::standard()).translated(0, 0, h - 2.4));
  expectClosedSolid(closed);
  const Solid above = body.translated(0, 0, h);
  EXPECT_LT(closed.intersection(above).volume().value, 0.1);
  // The studs reach 6.8 into the skirt.
  EXPECT_NEAR(closed.boundingBox()->max.z.value, h + 6.8, 1e-9);
}

TEST(BrickBoxTests, LayoutsFitTheBed) {
  const PrintProfile& profile = PrintProfile::standard();
  const struct {
    Parameters parameters;
    double depth;  // box, gap and lid along y
  } cases[] = {
      {BrickBox::examples()[2], 197.4},
      // Walls exactly as thick as a ×1,5 brick's, the most a stackable box takes, and no tube.
      {box(1, 1, 20, 1.8, true, BrickScale::x1_5, BrickClutch::loose), 31.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(BrickBox::shortDescription(c.parameters).string());
    ASSERT_TRUE(blockingIssues(c.parameters.validationIssues(profile)).empty());
    const Solid layout = BrickBox::makeSolid(c.parameters, profile);
    expectClosedSolid(layout);
    const BoundingBox bounds = *layout.boundingBox();
    EXPECT_NEAR(bounds.min.z.value, 0, 1e-9);
    EXPECT_NEAR(bounds.max.y.value - bounds.min.y.value, c.depth, 1e-6);
    EXPECT_TRUE(BrickGrid::fitsBed(bounds.max.x.value - bounds.min.x.value, c.depth, profile));
  }
  EXPECT_EQ(refusalOf([] { BrickBox::makeSolid(box(0, 2, 50, 2.4, true, BrickScale::x4), PrintProfile::standard()); }),
            "studsX: doit être compris entre 1 et 16 (reçu 0).");
}

// Built directly, values the form blocks get a named refusal rather than a box whose cavity or lid
// seat crosses its floor, or a lid that cannot carry its studs.
TEST(BrickBoxTests, BoxesThatCannotBeDrawnAreRefused) {
  const struct {
    Parameters parameters;
    const char* refusal;
  } cases[] = {
      {box(4, 2, 5, 2.4, true, BrickScale::x4), "height: boîte trop basse pour son fond et son couvercle."},
      {box(1, 1, 30, 3, false, BrickScale::x1), "wallThickness: couvercle trop étroit pour ses tenons."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { BrickBox::makeSolid(c.parameters, PrintProfile::standard()); }), c.refusal);
  }
}

TEST(BrickBoxTests, Drawing) {
  const Parameters p = defaultParameters<BrickBox>();
  EXPECT_EQ(dimensionLines(BrickBox::dimensions(p, PrintProfile::standard())),
            (std::vector<std::string>{"studsX 127.20 1", "height 50.00 1", "wallThickness 2.40 1"}));
  EXPECT_NEAR(BrickBox::dimensions(p, PrintProfile::standard())[2].from.z.value, 25, 1e-9);
  EXPECT_EQ(BrickBox::sectionPlane(p, PrintProfile::standard()), Millimeters(-32));
  EXPECT_EQ(BrickBox::sectionPlane(BrickBox::examples()[3], PrintProfile::standard()), Millimeters(0));
}

}  // namespace brickBoxTests
}  // namespace zelto
