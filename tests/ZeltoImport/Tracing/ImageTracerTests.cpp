#include "ZeltoImport/Tracing/ImageTracer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoImport/Support/ErrorMatchers.hpp"
#include "ZeltoTemplates/Support/PictureFiles.hpp"

namespace zelto {
namespace imageTracerTests {

using E = ProfileImportError;
using Channel = TraceSettings::Channel;
using ImageTracer::Contour;

constexpr double pi = std::numbers::pi;

// A picture without transparency whose ink (0 … 1, dark on white) is given per pixel.
InkImage inkPicture(int width, int height, const std::function<double(int x, int y)>& ink) {
  std::vector<std::uint8_t> luminance;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      luminance.push_back(static_cast<std::uint8_t>(255 - std::lround(255 * std::clamp(ink(x, y), 0.0, 1.0))));
    }
  }
  return InkImage(width, height, std::move(luminance), std::nullopt);
}

// The share of pixel (x, y) inside the ring between two radii about a centre, by 4 × 4 samples.
double ringCoverage(int x, int y, PlanePoint centre, double inner, double outer) {
  int inside = 0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const double distance = (PlanePoint{x + (i + 0.5) / 4, y + (j + 0.5) / 4} - centre).length();
      inside += distance >= inner && distance < outer ? 1 : 0;
    }
  }
  return inside / 16.0;
}

double shoelace(const Contour& contour) {
  double twice = 0.0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const PlanePoint a = contour[i];
    const PlanePoint b = contour[(i + 1) % contour.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

TraceSettings settings(double threshold, bool keepsHoles = true, double minimumArea = 0.001) {
  return {Channel::luminance, threshold, false, keepsHoles, minimumArea};
}

TEST(ImageTracerTests, InkPlanes) {
  const InkImage plain(2, 1, {0, 200}, std::nullopt);
  const InkImage transparent(2, 1, {0, 200}, std::vector<std::uint8_t>{10, 240});
  EXPECT_EQ(ImageTracer::ink(plain, Channel::luminance, false), (std::vector<std::uint8_t>{255, 55}));
  EXPECT_EQ(ImageTracer::ink(plain, Channel::luminance, true), (std::vector<std::uint8_t>{0, 200}));
  for (const bool inverted : {false, true}) {
    EXPECT_EQ(ImageTracer::ink(transparent, Channel::opacity, inverted), (std::vector<std::uint8_t>{10, 240}));
    EXPECT_EQ(ImageTracer::ink(plain, Channel::opacity, inverted), (std::vector<std::uint8_t>{255, 55}));
  }
}

TEST(ImageTracerTests, OtsuThresholds) {
  const auto plane = [](std::vector<std::pair<std::uint8_t, int>> counts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& [value, count] : counts) {
      bytes.insert(bytes.end(), static_cast<std::size_t>(count), value);
    }
    return bytes;
  };
  struct Case {
    std::vector<std::uint8_t> plane;
    double threshold;
  };
  const Case cases[] = {
      {plane({{0, 50}, {255, 50}}), 0.5},                     // plateau 0 … 254
      {plane({{90, 40}}), 0.5},                               // never splits
      {{}, 0.5},                                              // no bytes
      {plane({{0, 30}, {10, 30}}), 0.02},                     // (4.5 + 0.5) / 255, clamped
      {plane({{50, 10}, {200, 30}}), 125.0 / 255},            // plateau 50 … 199
      {plane({{250, 10}, {255, 10}}), 0.98},                  // (252 + 0.5) / 255, clamped
      {plane({{0, 10}, {100, 10}, {200, 10}}), 100.0 / 255},  // two equal splits: plateau 0 … 199
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NEAR(ImageTracer::otsuThreshold(cases[i].plane), cases[i].threshold, 1e-12) << "case " << i;
  }
}

TEST(ImageTracerTests, SuggestedSettingsFollowTheBorderAndTransparency) {
  const auto disc = [](int x, int y) { return ringCoverage(x, y, {20, 20}, 0, 10); };
  const InkImage dark = inkPicture(40, 40, disc);
  const InkImage light = inkPicture(40, 40, [&](int x, int y) { return 1 - disc(x, y); });

  const TraceSettings onWhite = ImageTracer::suggestedSettings(dark);
  EXPECT_EQ(onWhite.channel, Channel::luminance);
  EXPECT_FALSE(onWhite.inverted);
  EXPECT_TRUE(onWhite.keepsHoles);
  EXPECT_EQ(onWhite.minimumArea, 0.001);
  EXPECT_GT(onWhite.threshold, 0.02);
  EXPECT_LT(onWhite.threshold, 0.98);

  const TraceSettings onBlack = ImageTracer::suggestedSettings(light);
  EXPECT_EQ(onBlack.channel, Channel::luminance);
  EXPECT_TRUE(onBlack.inverted);
  for (const InkImage* image : {&dark, &light}) {
    const TracedImage traced = ImageTracer::trace(*image, ImageTracer::suggestedSettings(*image));
    ASSERT_EQ(traced.contours.size(), 1u);
    EXPECT_EQ(traced.depths, std::vector<int>{0});
    // The disc's area within a pixel's width of its outline.
    EXPECT_NEAR(std::abs(shoelace(traced.contours[0])), pi * 100, 2 * pi * 10);
  }

  const InkImage transparent(2, 2, {255, 0, 0, 255}, std::vector<std::uint8_t>{0, 255, 255, 0});
  const TraceSettings byOpacity = ImageTracer::suggestedSettings(transparent);
  EXPECT_EQ(byOpacity.channel, Channel::opacity);
  EXPECT_FALSE(byOpacity.inverted);
  EXPECT_DOUBLE_EQ(byOpacity.threshold, 0.5);
}

TEST(ImageTracerTests, ContourPointsLieWhereTheInkCrossesTheThreshold) {
  const InkImage disc = inkPicture(30, 30, [](int x, int y) { return ringCoverage(x, y, {15, 15}, 0, 9); });
  const std::vector<std::uint8_t> ink = ImageTracer::ink(disc, Channel::luminance, false);
  const double threshold = 0.4;
  const auto sample = [&](int r, int c) {
    return r < 0 || c < 0 || r >= 30 || c >= 30 ? 0.0 : ink[static_cast<std::size_t>(r * 30 + c)] / 255.0;
  };
  const TracedImage traced = ImageTracer::trace(disc, settings(threshold));
  ASSERT_EQ(traced.contours.size(), 1u);
  for (const PlanePoint p : traced.contours[0]) {
    // Each point is on the line between two neighbouring sample centres, at the interpolated level.
    const double u = p.x - 0.5;
    const double v = p.y - 0.5;
    const bool onRow = v == std::floor(v);
    ASSERT_TRUE(onRow || u == std::floor(u)) << p.x << ", " << p.y;
    const int r = static_cast<int>(std::floor(v));
    const int c = static_cast<int>(std::floor(u));
    const double t = onRow ? u - c : v - r;
    const double a = sample(r, c);
    const double b = onRow ? sample(r, c + 1) : sample(r + 1, c);
    EXPECT_NEAR(a + t * (b - a), threshold, 1e-9) << p.x << ", " << p.y;
    EXPECT_NEAR((p - PlanePoint{15, 15}).length(), 9, 0.75);
  }
}

TEST(ImageTracerTests, RingsNestAndHolesCanBeDropped) {
  const InkImage ring = inkPicture(40, 40, [](int x, int y) { return ringCoverage(x, y, {20, 20}, 8, 15); });
  const TracedImage both = ImageTracer::trace(ring, settings(0.5));
  ASSERT_EQ(both.contours.size(), 2u);
  EXPECT_EQ(std::multiset<int>(both.depths.begin(), both.depths.end()), (std::multiset<int>{0, 1}));
  const std::size_t outline = both.depths[0] == 0 ? 0 : 1;
  EXPECT_NEAR(std::abs(shoelace(both.contours[outline])), pi * 225, 2 * pi * 15);
  EXPECT_NEAR(std::abs(shoelace(both.contours[1 - outline])), pi * 64, 2 * pi * 8);

  const TracedImage outer = ImageTracer::trace(ring, settings(0.5, false));
  ASSERT_EQ(outer.contours.size(), 1u);
  EXPECT_EQ(outer.depths, std::vector<int>{0});
  EXPECT_EQ(outer.contours[0], both.contours[outline]);
}

TEST(ImageTracerTests, NestingCountsTheContoursAroundTheFirstPoint) {
  const auto square = [](double x0, double y0, double size) {
    return Contour{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
  };
  // Three nested squares, then 300 small apart squares: a row of 100 in each of the three rings.
  std::vector<Contour> contours = {square(0, 0, 900), square(100, 100, 700), square(200, 200, 500)};
  std::vector<int> expected = {0, 1, 2};
  for (int ring = 0; ring < 3; ++ring) {
    for (int k = 0; k < 100; ++k) {
      contours.push_back(square(10 + 100 * ring + 8 * k * (6 - 2 * ring) / 6.0, 20 + 100 * ring, 2));
      expected.push_back(ring + 1);
    }
  }
  EXPECT_EQ(ImageTracer::nestingDepths(contours), expected);
  // A point on the edge of a box counts as within it; the even-odd walk then decides.
  EXPECT_EQ(ImageTracer::nestingDepths({square(0, 0, 10), square(0, 5, 2)}), (std::vector<int>{0, 1}));
}

TEST(ImageTracerTests, NestingInLongContoursCountsEveryCrossing) {
  // Long contours are tested many times each: a circle of radius 100 in 720 points about (300, 0),
  // and a comb of 100 teeth x ∈ [2k, 2k + 1], y ∈ [10, 100] on a base y ∈ [0, 10].
  Contour circle;
  for (int k = 0; k < 720; ++k) {
    circle.push_back({300 + 100 * std::cos(k * pi / 360), 100 * std::sin(k * pi / 360)});
  }
  Contour comb = {{0, 0}, {200, 0}, {200, 10}};
  for (int k = 99; k >= 0; --k) {
    comb.insert(comb.end(), {{2.0 * k + 1, 10}, {2.0 * k + 1, 100}, {2.0 * k, 100}, {2.0 * k, 10}});
  }
  struct Probe {
    PlanePoint at;
    int depth;
  };
  std::vector<Probe> probes = {
      {{300, 0}, 1},
      {{300, -99}, 1},
      {{205, 95}, 0},
      {{395, -95}, 0},
      // At the height of a circle vertex, well inside it.
      {{300, 100 * std::sin(pi / 360)}, 1},
      {{300, 100 * std::sin(-100 * pi / 360)}, 1},
      // Below the comb, in its base, on the height of the base's top.
      {{50, -1}, 0},
      {{199.5, 5}, 1},
      {{0.5, 5}, 1},
  };
  for (int k = 0; k < 100; k += 11) {
    probes.push_back({{2.0 * k + 0.5, 50}, 1});   // in a tooth
    probes.push_back({{2.0 * k + 1.5, 50}, 0});   // in a gap
    probes.push_back({{2.0 * k + 0.5, 10}, 1});   // in a tooth, level with the base's top
    probes.push_back({{2.0 * k + 1.5, 10}, 0});   // on the base's top edge, in a gap: outside, half-open
    probes.push_back({{2.0 * k + 0.5, 100}, 0});  // on a tooth's top edge: outside, half-open
  }
  std::vector<Contour> contours = {circle, comb};
  std::vector<int> expected = {0, 0};
  for (const Probe& probe : probes) {
    const PlanePoint p = probe.at;
    contours.push_back({p, p + PlanePoint{0.1, 0}, p + PlanePoint{0.1, 0.1}});
    expected.push_back(probe.depth);
  }
  EXPECT_EQ(ImageTracer::nestingDepths(contours), expected);
}

TEST(ImageTracerTests, AFullyInkedPictureIsOutlinedOnItsEdgesWithCutCorners) {
  const int w = 20;
  const int h = 10;
  const TracedImage traced = ImageTracer::trace(inkPicture(w, h, [](int, int) { return 1.0; }), settings(0.5));
  ASSERT_EQ(traced.contours.size(), 1u);
  const std::vector<PlanePoint>& points = traced.contours[0];
  // Collinear points along the edges go in simplification; the eight ends of the cut corners stay.
  const std::vector<PlanePoint> corners = {{0.5, 0},     {w - 0.5, 0}, {w, 0.5},     {w, h - 0.5},
                                           {w - 0.5, h}, {0.5, h},     {0, h - 0.5}, {0, 0.5}};
  EXPECT_EQ(points.size(), corners.size());
  for (const PlanePoint corner : corners) {
    EXPECT_NE(std::find(points.begin(), points.end(), corner), points.end()) << corner.x << ", " << corner.y;
  }
  // Every corner loses a right triangle with legs of half a pixel.
  EXPECT_DOUBLE_EQ(std::abs(shoelace(points)), w * h - 4 * 0.125);
  EXPECT_EQ(traced.bounds(), (std::pair{PlanePoint{0, 0}, PlanePoint{w, h}}));
}

TEST(ImageTracerTests, SmallContoursVanishDownToTheLimit) {
  EXPECT_EQ(importErrorOf([] { ImageTracer::trace(inkPicture(10, 10, [](int, int) { return 0.0; }), settings(0.5)); }),
            E::noContour());
  // 110 × 50 pixels: the limit is 0.001 × 5500 = 5.5 square pixels. At threshold 0.5 a block of
  // n pixels traces to n − 0.5: a 2 × 3 block stays at exactly the limit, a 1 × 5 strip vanishes.
  const auto blocks = [](int x, int y) {
    const bool block = x >= 10 && x < 12 && y >= 10 && y < 13;
    const bool strip = x >= 50 && x < 55 && y == 20;
    return block || strip ? 1.0 : 0.0;
  };
  const TracedImage traced = ImageTracer::trace(inkPicture(110, 50, blocks), settings(0.5));
  ASSERT_EQ(traced.contours.size(), 1u);
  EXPECT_DOUBLE_EQ(std::abs(shoelace(traced.contours[0])), 5.5);
  EXPECT_LT(traced.bounds().second.x, 13);
  // A lower minimum keeps both; the floor of 2 square pixels removes the lone pixels.
  const auto withSpeck = [&](int x, int y) { return x == 80 && y == 40 ? 1.0 : blocks(x, y); };
  EXPECT_EQ(ImageTracer::trace(inkPicture(110, 50, withSpeck), settings(0.5, true, 0)).contours.size(), 2u);
}

TEST(ImageTracerTests, TooManyContours) {
  // Blobs of 2 × 3 pixels every 4 pixels, 13 across and 5 down; 64 of them pass.
  for (const int count : {64, 65}) {
    const auto blobs = [count](int x, int y) {
      const int index = (y / 4) * 13 + x / 4;
      return index < count && x % 4 < 2 && y % 4 < 3 ? 1.0 : 0.0;
    };
    const InkImage picture = inkPicture(52, 20, blobs);
    for (const bool keepsHoles : {true, false}) {
      const auto error = importErrorOf(
          [&] { EXPECT_EQ(ImageTracer::trace(picture, settings(0.5, keepsHoles)).contours.size(), 64u); });
      EXPECT_EQ(error, count == 65 ? std::optional(E::tooManyContours(65)) : std::nullopt);
    }
  }
}

TEST(ImageTracerTests, SaddlesFollowTheCellMean) {
  // Diagonal ink pixels meet in one cell whose mean is 0.5.
  const std::vector<std::uint8_t> diagonal = {255, 0, 0, 255};
  EXPECT_EQ(ImageTracer::traceContours(diagonal, 2, 2, 0.4).size(), 1u);
  EXPECT_EQ(ImageTracer::traceContours(diagonal, 2, 2, 0.6).size(), 2u);
  // The same on a checkerboard of single pixels: below the mean its ink is one piece; above it,
  // every pixel is a diamond too small to keep.
  const InkImage checkerboard = inkPicture(8, 8, [](int x, int y) { return (x + y) % 2 == 0 ? 1.0 : 0.0; });
  const TracedImage joined = ImageTracer::trace(checkerboard, settings(0.4));
  ASSERT_EQ(joined.contours.size(), 1u);
  EXPECT_GT(std::abs(shoelace(joined.contours[0])), 32);
  EXPECT_EQ(importErrorOf([&] { ImageTracer::trace(checkerboard, settings(0.6)); }), E::noContour());
}

TEST(ImageTracerTests, SimplificationCoarsensOnlyAsFarAsNeeded) {
  // A 150-pixel band whose top and bottom rows alternate pixels of ink 0.4 and none: its edges
  // zigzag by a third of a pixel, which 0.25 keeps (some 300 points) and 0.5 removes.
  const auto band = [](int x, int y) {
    if (x < 10 || x >= 160 || y < 9 || y > 41) return 0.0;
    if (y == 9 || y == 41) return x % 2 == 0 ? 0.4 : 0.0;
    return 1.0;
  };
  const InkImage picture = inkPicture(170, 50, band);
  const auto contours = ImageTracer::traceContours(ImageTracer::ink(picture, Channel::luminance, false), 170, 50, 0.5);
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_GT(ImageTracer::simplifyClosed(contours[0], 0.25).size(), 256u);
  const TracedImage traced = ImageTracer::trace(picture, settings(0.5));
  EXPECT_EQ(traced.simplification, 0.5);
  ASSERT_EQ(traced.contours.size(), 1u);
  EXPECT_LE(traced.contours[0].size(), 256u);

  // A line one pixel thick below the band: at 0.5 its long sides, half a pixel from the line
  // through its ends, go, and it keeps only those ends.
  const auto bandAndLine = [&](int x, int y) { return y == 46 && x >= 20 && x < 150 ? 1.0 : band(x, y); };
  EXPECT_EQ(importErrorOf([&] { ImageTracer::trace(inkPicture(170, 50, bandAndLine), settings(0.5)); }),
            E::degenerateContour({20, 46.5}));

  // A band with 40 teeth of 8 × 20 pixels above and below: every tooth keeps its four corners at
  // any tolerance, some 320 points.
  const auto comb = [](int x, int y) {
    const bool inBand = x >= 10 && x < 650 && y >= 30 && y < 50;
    const bool tooth = x >= 10 && x < 650 && (x - 10) % 16 < 8 && y >= 10 && y < 70;
    return inBand || tooth ? 1.0 : 0.0;
  };
  const auto error = importErrorOf([&] { ImageTracer::trace(inkPicture(660, 80, comb), settings(0.5)); });
  ASSERT_TRUE(error.has_value());
  ASSERT_EQ(error->errorCase(), E::Case::contourTooDetailed);
  // Four corners per tooth, less those of the outer teeth, flush with the band's ends.
  EXPECT_GE(std::get<std::int64_t>(error->payload()), 2 * 39 * 4);
  EXPECT_LE(std::get<std::int64_t>(error->payload()), 2 * 40 * 4 + 4);
}

TEST(ImageTracerTests, DouglasPeuckerKeepsEndsAndFarPoints) {
  const Contour open = {{0, 0}, {1, 0.1}, {2, -0.1}, {3, 5}, {4, 0}, {5, 0}};
  EXPECT_EQ(ImageTracer::simplifyOpen(open, 0.5), (Contour{{0, 0}, {2, -0.1}, {3, 5}, {4, 0}, {5, 0}}));
  EXPECT_EQ(ImageTracer::simplifyOpen(open, 10), (Contour{{0, 0}, {5, 0}}));
  EXPECT_EQ(ImageTracer::simplifyOpen({{0, 0}, {1, 1}}, 0), (Contour{{0, 0}, {1, 1}}));
  // A square with midpoints on its edges loses them and keeps its first point.
  const Contour square = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}};
  EXPECT_EQ(ImageTracer::simplifyClosed(square, 0.25), (Contour{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  const Contour same = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  EXPECT_EQ(ImageTracer::simplifyClosed(same, 0.25), same);
}

TEST(ImageTracerTests, ProfilesTakeTheAskedSize) {
  // A triangle 200 pixels wide and 100 high, drawn clockwise on screen.
  const TracedImage triangle{300, 300, {{{50, 200}, {250, 200}, {150, 100}}}, {0}, 0.25};
  struct Case {
    std::optional<double> width;
    std::optional<double> height;
    double scale;
  };
  const Case cases[] = {
      {50, std::nullopt, 0.25}, {50, 20, 0.25}, {std::nullopt, 20, 0.2}, {std::nullopt, std::nullopt, 1}};
  for (const Case& c : cases) {
    const Profile2D profile = triangle.profile(c.width, c.height);
    const auto bounds = profile.bounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_EQ(bounds->min, (Point2D{0, 0}));
    EXPECT_NEAR(bounds->max.x.value, 200 * c.scale, 1e-12);
    EXPECT_NEAR(bounds->max.y.value, 100 * c.scale, 1e-12);
    // y turns upwards: the apex, at the top of the picture, is at the top; the outline runs
    // counter-clockwise.
    EXPECT_NE(std::find(profile.contours[0].begin(), profile.contours[0].end(), Point2D{100 * c.scale, 100 * c.scale}),
              profile.contours[0].end());
    EXPECT_NEAR(profile.signedArea().value, 10000 * c.scale * c.scale, 1e-9);
  }
  // Contours without width: the height decides.
  const TracedImage upright{10, 300, {{{5, 100}, {5, 200}, {5, 150}}}, {0}, 0.25};
  EXPECT_NEAR(upright.profile(50, 20).bounds()->max.y.value, 20, 1e-12);
  EXPECT_EQ(TracedImage{}.bounds(), (std::pair{PlanePoint{}, PlanePoint{}}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ((TracedImage{1, 1, {{{nan, 2}, {3, nan}, {1, 1}}}, {0}, 0.25}.bounds()),
            (std::pair{PlanePoint{1, 1}, PlanePoint{3, 2}}));
}

TEST(ImageTracerTests, AnAntiAliasedLogoFromAPhotographBecomesASolid) {
  // A ring and a disc, anti-aliased, black on white, as a 1200 × 900 JPEG of quality 85.
  RgbaImage logo = filledPicture(1200, 900, {255, 255, 255, 255});
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 1200; ++x) {
      const double ink = std::max(ringCoverage(x, y, {400, 450}, 150, 300), ringCoverage(x, y, {900, 450}, 0, 150));
      const auto grey = static_cast<std::uint8_t>(std::lround(255 * (1 - ink)));
      std::copy_n(std::array<std::uint8_t, 4>{grey, grey, grey, 255}.begin(), 4, pixelAt(logo, x, y));
    }
  }
  const InkImage picture = InkImage::decode(jpegOf(logo, JpegKind::rgb, 85));
  ASSERT_EQ(picture.width(), 1024);
  ASSERT_EQ(picture.height(), 768);
  const TracedImage traced = ImageTracer::trace(picture, ImageTracer::suggestedSettings(picture));
  ASSERT_EQ(traced.contours.size(), 3u);
  EXPECT_EQ(std::multiset<int>(traced.depths.begin(), traced.depths.end()), (std::multiset<int>{0, 0, 1}));

  const Profile2D profile = traced.profile(50.0, std::nullopt);
  const auto bounds = profile.bounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->max.x.value - bounds->min.x.value, 50, 1e-9);
  // The logo spans 950 by 600 pixels: 50 mm wide makes it about 31.6 mm high.
  EXPECT_NEAR(bounds->max.y.value - bounds->min.y.value, 50.0 * 600 / 950, 0.2);
  const double height = 3;
  const Solid solid = Solid::extrude(profile, height);
  EXPECT_NO_THROW(solid.checkStatus());
  // Volume of a prism: area × height, up to rounding of sums over some 500 points.
  EXPECT_NEAR(solid.volume().value, profile.signedArea().value * height, 1e-6 * solid.volume().value);
}

}  // namespace imageTracerTests
}  // namespace zelto
