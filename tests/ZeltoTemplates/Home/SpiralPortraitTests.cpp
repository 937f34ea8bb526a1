// The spiral portrait: its form and checks, the demonstration picture, framing, the line's widths
// against the picture, the solid against its closed forms, and the descriptor bound to a picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Home/SpiralPortrait.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace spiralPortraitTests {

using namespace zelto::testing;
using Portrait = SpiralPortrait::Parameters;

const Portrait standard = defaultParameters<SpiralPortrait>();

LuminanceGrid uniformGrid(double luminance) {
  return LuminanceGrid::sampling(512, 512, [=](double, double) { return luminance; });
}

double sumOfChords(const std::vector<SpiralPortrait::LineSample>& samples) {
  double sum = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    sum += std::hypot(samples[i].x - samples[i - 1].x, samples[i].y - samples[i - 1].y);
  }
  return sum;
}

TEST(SpiralPortraitTests, FormDescriptionAndChecks) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(
      fieldsWithSections(SpiralPortrait::schema()),
      (Lines{"diameter Diamètre Portrait", "turnSpacing Pas de la spirale Portrait",
             "lineHeight Hauteur du trait Portrait", "base Fond Portrait", "baseThickness Épaisseur du fond Portrait",
             "zoom Zoom Cadrage", "offsetX Décalage horizontal Cadrage", "offsetY Décalage vertical Cadrage"}));
  EXPECT_EQ(standard, (Portrait{120, 2.5, 1.2, true, 1.2, 100, 0, 0}));
  EXPECT_EQ(SpiralPortrait::shortDescription(standard).string(), "Portrait en spirale Ø 120 mm");

  const auto issuesOf = [](void (*change)(Portrait&), void (*changeProfile)(PrintProfile&)) {
    return issueLines(changedDefaults<SpiralPortrait>(change).validationIssues(profileWith(changeProfile)));
  };
  const auto none = [](PrintProfile&) {};
  EXPECT_EQ(issuesOf([](Portrait&) {}, none), Lines{});
  EXPECT_EQ(issuesOf([](Portrait&) {}, [](PrintProfile& p) { p.nozzleDiameter = 0.8; }),
            Lines{"turnSpacing: Spirale trop serrée pour la buse. (blocking)"});
  // 50 / 5 − 1.5 = 8.5 turns pass; 45 / 5 − 1.5 = 7.5 do not.
  EXPECT_EQ(issuesOf(
                [](Portrait& p) {
                  p.diameter = 50;
                  p.turnSpacing = 2.5;
                },
                none),
            Lines{});
  EXPECT_EQ(issuesOf(
                [](Portrait& p) {
                  p.diameter = 45;
                  p.turnSpacing = 2.5;
                },
                none),
            Lines{"turnSpacing: Moins de huit tours de spirale : portrait peu lisible. (warning)"});
  EXPECT_EQ(issuesOf(
                [](Portrait& p) {
                  p.lineHeight = 0.3;
                  p.baseThickness = 0.3;
                },
                none),
            (Lines{"lineHeight: Trait plus bas que deux couches. (warning)",
                   "baseThickness: Fond plus fin que deux couches. (warning)"}));
  EXPECT_EQ(issuesOf(
                [](Portrait& p) {
                  p.base = false;
                  p.baseThickness = 0.3;
                  p.lineHeight = 1.1;
                },
                none),
            Lines{"lineHeight: Spirale sans fond de moins de 1,2 mm : fragile. (warning)"});
}

TEST(SpiralPortraitTests, TheDemonstrationPictureDrawsAFace) {
  const LuminanceGrid demo = SpiralPortrait::demoImage();
  ASSERT_EQ(demo.width(), 256);
  ASSERT_EQ(demo.height(), 256);
  const auto at = [&](int column, int row) { return demo.pixels()[static_cast<std::size_t>(row * 256 + column)]; };
  EXPECT_EQ(at(0, 0), 235);
  EXPECT_EQ(at(102, 119), 26);   // left eye
  EXPECT_EQ(at(128, 128), 204);  // face
  EXPECT_EQ(at(128, 171), 51);   // mouth
  EXPECT_EQ(at(128, 40), 38);    // hair
  EXPECT_EQ(at(128, 30), 235);
  EXPECT_EQ(at(128, 250), 77);  // shoulders
}

TEST(SpiralPortraitTests, FramingGivesTheCropCircleOrNothing) {
  const LuminanceGrid grid(512, 384, std::vector<std::uint8_t>(512 * 384, 128));
  const auto framed = [&](std::int64_t zoom, std::int64_t offsetX, std::int64_t offsetY) {
    ParameterValues values;  // the other fields take their defaults
    values.set("zoom", ParameterValue::integer(zoom));
    values.set("offsetX", ParameterValue::integer(offsetX));
    values.set("offsetY", ParameterValue::integer(offsetY));
    return SpiralPortrait::framing(values, grid);
  };
  using Framing = SpiralPortrait::Framing;
  EXPECT_EQ(SpiralPortrait::framing(ParameterValues(), grid), (Framing{256, 192, 384}));
  EXPECT_EQ(framed(200, 100, 0), (Framing{416, 192, 192}));
  EXPECT_EQ(framed(200, 100, 100), (Framing{416, 96, 192}));
  EXPECT_EQ(framed(0, 0, 0), std::nullopt);
  EXPECT_EQ(framed(100, 150, 0), std::nullopt);
  ParameterValues unreadable;
  unreadable.set("zoom", ParameterValue::toggle(true));
  EXPECT_EQ(SpiralPortrait::framing(unreadable, grid), std::nullopt);
}

TEST(SpiralPortraitTests, DirectBuildsRefuseFramingOutsideItsRanges) {
  for (const Portrait& portrait : {changedDefaults<SpiralPortrait>([](Portrait& p) { p.zoom = 0; }),
                                   changedDefaults<SpiralPortrait>([](Portrait& p) { p.offsetY = -101; })}) {
    try {
      SpiralPortrait::makeSolid(portrait, SpiralPortrait::demoImage(), PrintProfile::standard());
      ADD_FAILURE() << "built";
    } catch (const GeometryError& error) {
      EXPECT_EQ(error.kind(), GeometryError::Case::invalidParameter);
    }
  }
}

// A uniform picture gives one width along the whole line: the section at mid line height is that
// width times the centreline's length, and the volume adds the base's disc.
TEST(SpiralPortraitTests, UniformPicturesGiveOneWidthAndTheClosedFormVolume) {
  const struct {
    double luminance;
    double width;
  } cases[] = {{0, 2.1}, {1, 0.8}, {128.0 / 255, 1.4474}};
  const PrintProfile profile = PrintProfile::standard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.luminance);
    const LuminanceGrid grid = uniformGrid(c.luminance);
    const std::vector<SpiralPortrait::LineSample> samples = SpiralPortrait::line(standard, grid, profile);
    for (const SpiralPortrait::LineSample& sample : samples) {
      ASSERT_NEAR(sample.width, c.width, 1e-4);
    }
    const Solid solid = SpiralPortrait::makeSolid(standard, grid, profile);
    const double b = standard.baseThickness.value;
    const double h = standard.lineHeight.value;
    const double area = c.width * sumOfChords(samples);
    // Float vertices and the offset's inner side, shorter than the centreline near the centre.
    EXPECT_NEAR(solid.section(Millimeters(b + h / 2)).signedArea().value, area, area * 0.005);
    expectVolume(solid, standardCircleArea(60) * b + area * h, 0.005);
    // A steady width lets one chord of the outline span several samples: a point of the outline
    // per sample would give eight triangles per sample.
    EXPECT_LT(solid.triangleCount(), 4 * static_cast<std::int64_t>(samples.size()));
  }
}

double distanceToContours(const Profile2D& profile, double x, double y) {
  double nearest = INFINITY;
  for (const Profile2D::Contour& contour : profile.contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const Point2D& a = contour[i];
      const Point2D& b = contour[(i + 1) % contour.size()];
      const double dx = b.x.value - a.x.value;
      const double dy = b.y.value - a.y.value;
      const double px = x - a.x.value;
      const double py = y - a.y.value;
      const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      nearest = std::min(nearest, std::hypot(px - t * dx, py - t * dy));
    }
  }
  return nearest;
}

// Both sides of the line, as its samples place them, lie on the built line's outline within
// 0.02 mm, whatever the widths do: with and without the base, on a small disc of the face.
TEST(SpiralPortraitTests, TheOutlineFollowsBothSidesOfTheLineWithinTwoHundredths) {
  const PrintProfile profile = PrintProfile::standard();
  const LuminanceGrid demo = SpiralPortrait::demoImage();
  for (const bool base : {true, false}) {
    SCOPED_TRACE(base);
    Portrait small = standard;
    small.diameter = 40;
    small.base = base;
    const std::vector<SpiralPortrait::LineSample> samples = SpiralPortrait::line(small, demo, profile);
    const Solid solid = SpiralPortrait::makeSolid(small, demo, profile);
    expectPrintableBody(solid, 0);
    const Profile2D section = solid.section(Millimeters(small.lineBottom() + small.lineHeight.value / 2));
    const double b = small.turnSpacing.value / (2 * std::numbers::pi);
    for (const SpiralPortrait::LineSample& sample : samples) {
      const double r = std::hypot(sample.x, sample.y);
      const double c = sample.x / r;
      const double s = sample.y / r;
      const double speed = std::hypot(r, b);
      const double nx = (b * s + r * c) / speed;
      const double ny = (r * s - b * c) / speed;
      for (const double side : {-1.0, 1.0}) {
        const double half = side * sample.width / 2;
        ASSERT_LE(distanceToContours(section, sample.x + half * nx, sample.y + half * ny), 0.02 + 1e-6)
            << sample.x << ", " << sample.y << ", side " << side;
      }
    }
  }
}

TEST(SpiralPortraitTests, TheLineFollowsThePictureAndItsFraming) {
  const PrintProfile profile = PrintProfile::standard();
  const LuminanceGrid darkTop = LuminanceGrid::sampling(512, 512, [](double, double y) { return y < 0.5 ? 0.0 : 1.0; });
  for (const SpiralPortrait::LineSample& sample : SpiralPortrait::line(standard, darkTop, profile)) {
    if (sample.y > 3) {
      ASSERT_NEAR(sample.width, 2.1, 1e-6) << sample.x << ", " << sample.y;
    } else if (sample.y < -3) {
      ASSERT_NEAR(sample.width, 0.8, 1e-6) << sample.x << ", " << sample.y;
    }
  }
  // Zoomed twice and pushed fully right, the frame sees only the white right half (a fine grid, so
  // that the blur across the edge stays outside the disc).
  const LuminanceGrid darkLeft =
      LuminanceGrid::sampling(512, 512, [](double x, double) { return x < 0.5 ? 0.0 : 1.0; });
  Portrait framed = standard;
  framed.zoom = 200;
  framed.offsetX = 100;
  for (const SpiralPortrait::LineSample& sample : SpiralPortrait::line(framed, darkLeft, profile)) {
    ASSERT_NEAR(sample.width, 0.8, 1e-6) << sample.x << ", " << sample.y;
  }
}

TEST(SpiralPortraitTests, TheDefaultPortraitIsOneBodyWithOrWithoutBase) {
  const LuminanceGrid demo = SpiralPortrait::demoImage();
  const std::vector<SpiralPortrait::LineSample> samples =
      SpiralPortrait::line(standard, demo, PrintProfile::standard());
  // 22.5 turns, 4329.5 mm of line sampled every 0.5 mm, a little more often near the centre.
  EXPECT_NEAR(samples.back().x, -58.75, 1e-9);
  EXPECT_NEAR(samples.back().y, 0, 1e-9);
  EXPECT_NEAR(static_cast<double>(samples.size()), 8660, 30);

  const Solid withBase = SpiralPortrait::makeSolid(standard, demo, PrintProfile::standard());
  expectPrintableBody(withBase, 0);
  EXPECT_EQ(withBase.toMesh().bodies().size(), 1u);

  Portrait bare = standard;
  bare.base = false;
  const Solid spiral = SpiralPortrait::makeSolid(bare, demo, PrintProfile::standard());
  expectPrintableBody(spiral, 0);
  EXPECT_EQ(spiral.toMesh().bodies().size(), 1u);
  EXPECT_NEAR(spiral.boundingBox()->max.z.value, 1.2, 1e-6);
}

TEST(SpiralPortraitTests, TheLargestPortraitStaysWithinItsBounds) {
  Portrait largest = standard;
  largest.diameter = 250;
  largest.turnSpacing = 1.2;
  const PrintProfile fine = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.2; });
  EXPECT_TRUE(blockingIssues(largest.validationIssues(fine)).empty());
  const std::vector<SpiralPortrait::LineSample> samples =
      SpiralPortrait::line(largest, SpiralPortrait::demoImage(), fine);
  EXPECT_LE(static_cast<std::int64_t>(samples.size()), SpiralPortrait::maximumSamples);
  EXPECT_GT(samples.size(), 15'000u);
  const Solid solid = SpiralPortrait::makeSolid(largest, SpiralPortrait::demoImage(), fine);
  expectClosedSolid(solid);
  EXPECT_LE(solid.triangleCount(), 150'000);
}

TEST(SpiralPortraitTests, TheDescriptorCarriesItsPictureAndRebindsToAnother) {
  const TemplateDescriptor demo = descriptor<SpiralPortrait>();
  ASSERT_TRUE(demo.image().has_value());
  EXPECT_EQ(*demo.image(), SpiralPortrait::demoImage());
  const ParameterValues values = demo.schema().defaults();
  const PrintProfile profile = PrintProfile::standard();

  const std::optional<TemplateDescriptor> black = demo.replacingImage(uniformGrid(0));
  ASSERT_TRUE(black.has_value());
  const double demoVolume = demo.build(values, profile).volume().value;
  EXPECT_GT(black->build(values, profile).volume().value, demoVolume + 100);
  EXPECT_NEAR(demo.build(values, profile).volume().value, demoVolume, demoVolume * 1e-9);

  const nlohmann::json stored = {{"values", values}, {"grid", *black->image()}};
  const nlohmann::json reread = nlohmann::json::parse(stored.dump());
  EXPECT_EQ(reread["values"].get<ParameterValues>(), values);
  EXPECT_EQ(reread["grid"].get<LuminanceGrid>(), uniformGrid(0));
}

}  // namespace spiralPortraitTests
}  // namespace zelto
