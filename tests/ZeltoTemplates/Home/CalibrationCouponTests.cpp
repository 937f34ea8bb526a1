// The calibration coupon: form, texts, the compensation it derives, its drawing and the coupons it
// builds for every profile the editor allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Home/CalibrationCoupon.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace calibrationCouponTests {

using namespace zelto::testing;
using Parameters = CalibrationCoupon::Parameters;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Readings = std::vector<std::optional<Millimeters>>;

constexpr double testHoleXs[] = {-37.5, -22.5, -7.5, 7.5, 22.5, 37.5};
constexpr double testDiameters[] = {3, 4, 5, 6, 8, 10};
constexpr double fitXs[] = {-22.5, -7.5, 7.5, 22.5};

Solid buildCoupon(const Parameters& parameters, const PrintProfile& profile = PrintProfile::standard()) {
  return CalibrationCoupon::makeSolid(parameters, profile);
}

double roundedRectangleArea(double width, double depth, double radius) {
  return width * depth - 4 * radius * radius + standardCircleArea(radius);
}

// A polyhole's section: the regular polygon whose inscribed circle has `radius`.
double polyholeArea(double radius) {
  const auto sides = static_cast<double>(polyholeSides(Millimeters(radius)));
  return sides * radius * radius * std::tan(std::numbers::pi / sides);
}

// One contour of a section: where its box is centred and the area it encloses.
struct Contour {
  double x;
  double y;
  double width;
  double area;
};

std::vector<Contour> contoursAt(const Solid& solid, double z) {
  std::vector<Contour> contours;
  for (const Profile2D::Contour& contour : solid.section(z).contours) {
    const Profile2D profile(contour);
    const Profile2D::Bounds bounds = *profile.bounds();
    contours.push_back({(bounds.min.x.value + bounds.max.x.value) / 2, (bounds.min.y.value + bounds.max.y.value) / 2,
                        bounds.max.x.value - bounds.min.x.value, std::abs(profile.signedArea().value)});
  }
  return contours;
}

// The contour of `contours` centred nearest to (x, y).
Contour nearest(const std::vector<Contour>& contours, double x, double y) {
  return *std::min_element(contours.begin(), contours.end(), [&](const Contour& a, const Contour& b) {
    return std::hypot(a.x - x, a.y - y) < std::hypot(b.x - x, b.y - y);
  });
}

// The area a notch takes from the head's circle of radius 6: a strip 1 mm wide from radius 5 out.
double notchArea() {
  const int steps = 1000;
  double area = 0;
  for (int i = 0; i < steps; ++i) {
    const double s = -0.5 + (i + 0.5) / steps;
    area += (std::sqrt(36 - s * s) - 5) / steps;
  }
  return area;
}

// The volume of the standard revolution of the closed polygon (radius, height) about the axis.
double revolvedVolume(const std::vector<std::array<double, 2>>& section) {
  double moment = 0;
  double widest = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const auto& [x0, y0] = section[i];
    const auto& [x1, y1] = section[(i + 1) % section.size()];
    moment += (x0 + x1) * (x0 * y1 - x1 * y0) / 6;
    widest = std::max(widest, x0);
  }
  const auto n = static_cast<double>(Tessellation::standard.segmentsForRadius(widest));
  return n * std::sin(2 * std::numbers::pi / n) / (2 * std::numbers::pi) * 2 * std::numbers::pi * moment;
}

TEST(CalibrationCouponTests, IdentityFormAndTexts) {
  EXPECT_EQ(CalibrationCoupon::id().rawValue, "calibration.fit");
  EXPECT_EQ(CalibrationCoupon::family(), TemplateFamily::workshop);
  EXPECT_EQ(CalibrationCoupon::level(), 3);
  EXPECT_EQ(CalibrationCoupon::symbolName(), "ruler");
  EXPECT_EQ(CalibrationCoupon::localizedName().key(), "Pièce de calibration");
  EXPECT_EQ(CalibrationCoupon::summary().key(), "Trous témoins et pions d'emboîtement pour calibrer le profil");
  EXPECT_EQ(recordKeys<Parameters>(), (std::vector<std::string>{"thickness", "labels"}));
  EXPECT_EQ(defaultParameters<CalibrationCoupon>(), (Parameters{3, true}));
  EXPECT_EQ(CalibrationCoupon::examples(), (std::vector<Parameters>{{3, true}, {4, true}, {3, false}}));
  EXPECT_EQ(CalibrationCoupon::holeDiameters(), (std::array<Millimeters, 6>{3.0, 4.0, 5.0, 6.0, 8.0, 10.0}));
  EXPECT_EQ(CalibrationCoupon::fitClearances(), (std::array<Millimeters, 4>{0.1, 0.2, 0.3, 0.4}));

  const ParameterSchema schema = CalibrationCoupon::schema();
  ASSERT_EQ(schema.fields.size(), 2u);
  const ParameterField& thickness = schema.fields[0];
  EXPECT_EQ(thickness.key, "thickness");
  EXPECT_EQ(thickness.label.key(), "Épaisseur");
  EXPECT_EQ(thickness.help.key(), "Épaisseur de la plaque, donc profondeur des trous à mesurer.");
  const auto& length = std::get<ParameterField::Kind::Length>(thickness.kind.payload());
  EXPECT_EQ(length.range, (ClosedRange<double>{2.5, 6}));
  EXPECT_EQ(length.step, 0.5);
  EXPECT_EQ(length.default_, Millimeters(3));
  const ParameterField& labels = schema.fields[1];
  EXPECT_EQ(labels.key, "labels");
  EXPECT_EQ(labels.label.key(), "Marquage");
  EXPECT_EQ(labels.help.key(), "Grave le diamètre sous chaque trou et le jeu sous chaque trou d'emboîtement.");
  EXPECT_TRUE(std::get<ParameterField::Kind::Toggle>(labels.kind.payload()).default_);
  for (const ParameterField& field : schema.fields) {
    EXPECT_EQ(field.section->key(), "Pièce");
    EXPECT_FALSE(field.visibility.has_value());
  }

  const ScopedLocale french("fr_FR");
  EXPECT_EQ(CalibrationCoupon::shortDescription({3, true}).string(), "Pièce de calibration de 3 mm d'épaisseur");
  EXPECT_EQ(CalibrationCoupon::shortDescription({4.5, false}).string(), "Pièce de calibration de 4,5 mm d'épaisseur");
}

TEST(CalibrationCouponTests, OnlyLabelsWithAWideNozzleRaiseAWarning) {
  const struct {
    double nozzle;
    bool labels;
    Lines issues;
  } cases[] = {
      {0.4, true, {}},
      {0.6, true, {}},
      {0.61, true, {"labels: Marquage peu lisible avec une buse de plus de 0,6 mm. (warning)"}},
      {0.8, false, {}},
  };
  for (const auto& c : cases) {
    PrintProfile profile = PrintProfile::standard();
    profile.nozzleDiameter = c.nozzle;
    EXPECT_EQ(issueLines(Parameters{3, c.labels}.validationIssues(profile)), c.issues) << c.nozzle;
  }
}

TEST(CalibrationCouponTests, HoleCompensationIsTheRoundedMeanGapOfEnoughReadings) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::nullopt_t none = std::nullopt;
  const struct {
    const char* name;
    Readings measured;
    std::optional<double> compensation;
  } cases[] = {
      {"holes too small", {2.8, 3.85, 4.9, none, none, none}, 0.15},
      {"holes too large", {3.1, 4.1, 5.2}, -0.13},
      {"clamped", {2, 3, 4}, 0.5},
      {"clamped below", {4, 5, 6}, -0.5},
      {"two readings", {2.8, 3.85, none, none, none, none}, std::nullopt},
      {"a third of 0", {2.8, 3.85, 0.0, none, none, none}, std::nullopt},
      {"a negative third", {2.8, 3.85, -4.9}, std::nullopt},
      {"all at size", {3, 4, 5, 6, 8, 10}, 0.0},
      {"a seventh entry is not read", {3, 4, 5, 6, 8, 10, 1.0}, 0.0},
      {"three readings after the sixth", {none, none, none, none, none, none, 1.0, 1.0, 1.0}, std::nullopt},
      {"infinite reading skipped", {2.8, 3.85, 4.9, infinity}, 0.15},
      {"not-a-number is no third reading", {2.8, 3.85, nan, none}, std::nullopt},
      {"not-a-number beside three readings", {2.8, 3.85, 4.9, nan}, 0.15},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Millimeters> compensation = CalibrationCoupon::holeCompensation(c.measured);
    ASSERT_EQ(compensation.has_value(), c.compensation.has_value());
    if (c.compensation) {
      // Rounded to the hundredth: within a rounding error of the exact value.
      EXPECT_NEAR(compensation->value, *c.compensation, 1e-12);
    }
  }
}

TEST(CalibrationCouponTests, TheDefaultsMakeOneBodyWithTenThroughHoles) {
  for (const bool labels : {true, false}) {
    SCOPED_TRACE(labels);
    const Solid coupon = buildCoupon({3, labels});
    expectPrintableBody(coupon, 10);
    expectBounds(coupon, {-45, -27.5, 0}, {45, 27.5, 6}, 1e-6);
  }
}

// Every hole named 0.6 mm deep in the top face, in the same figures whatever the user's locale.
TEST(CalibrationCouponTests, LabelsAreEngravedUnderTheHoles) {
  const auto plateContours = [](const Solid& coupon, double z) {
    std::vector<Contour> plate;
    for (const Contour& contour : contoursAt(coupon, z)) {
      if (contour.y > -12.5) {
        plate.push_back(contour);
      }
    }
    return plate;
  };
  const ScopedLocale english("en_US");
  const Solid coupon = buildCoupon({3, true});
  EXPECT_EQ(plateContours(coupon, 3 - 0.7).size(), 11u);
  const std::vector<Contour> engraved = plateContours(coupon, 3 - 0.5);
  EXPECT_GT(engraved.size(), 11u);
  const auto named = [&](double x, double y) {
    return std::any_of(engraved.begin(), engraved.end(), [&](const Contour& contour) {
      return std::abs(contour.x - x) < 3 && std::abs(contour.y - y) < 2.5 && contour.width < 10;
    });
  };
  for (const double x : testHoleXs) {
    EXPECT_TRUE(named(x, 9.5)) << x;
  }
  for (const double x : fitXs) {
    EXPECT_TRUE(named(x, -7.5)) << x;
  }
  EXPECT_EQ(plateContours(buildCoupon({3, false}), 3 - 0.5).size(), 11u);

  const ScopedLocale french("fr_FR");
  EXPECT_EQ(surfaceOf(buildCoupon({3, true}).toMesh()), surfaceOf(coupon.toMesh()));
}

// The plate's section halfway up: the outline and ten holes at their nominal size, whatever the
// compensation, standard circles or polyholes whose flats touch the nominal circle.
TEST(CalibrationCouponTests, HolesAreCutAtTheirNominalSize) {
  const struct {
    const char* name;
    bool polyholes;
    double (*area)(double radius);
  } cases[] = {
      {"round holes", false, standardCircleArea},
      {"polyholes", true, polyholeArea},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrintProfile profile = PrintProfile::standard();
    profile.polyholes = c.polyholes;
    const Solid coupon = buildCoupon({3, true}, profile);
    std::vector<Contour> plate;
    for (const Contour& contour : contoursAt(coupon, 1.5)) {
      if (contour.y > -12.5) {
        plate.push_back(contour);
      }
    }
    ASSERT_EQ(plate.size(), 11u);
    EXPECT_NEAR(nearest(plate, 0, 7.5).area, roundedRectangleArea(90, 40, 3), 1e-6);
    for (std::size_t i = 0; i < 6; ++i) {
      const Contour hole = nearest(plate, testHoleXs[i], 18.5);
      EXPECT_NEAR(hole.x, testHoleXs[i], 0.05) << testDiameters[i];
      EXPECT_NEAR(hole.area, c.area(testDiameters[i] / 2), 1e-6) << testDiameters[i];
    }
    for (const double x : fitXs) {
      const Contour hole = nearest(plate, x, 0.5);
      EXPECT_NEAR(hole.x, x, 0.05);
      EXPECT_NEAR(hole.y, 0.5, 0.05);
      EXPECT_NEAR(hole.area, c.area(4), 1e-6) << x;
    }

    // Not even a compensation that would pierce their walls.
    for (const double compensation : {0.3, -0.2, 3.0}) {
      PrintProfile compensated = profile;
      compensated.holeCompensation = compensation;
      EXPECT_EQ(surfaceOf(buildCoupon({3, true}, compensated).toMesh()), surfaceOf(coupon.toMesh())) << compensation;
    }
  }
}

// Pin j: Ø 8 less twice its clearance, and j + 1 notches in its head.
TEST(CalibrationCouponTests, PinsHaveTheirClearanceAndTheirNotches) {
  const Solid coupon = buildCoupon({3, true});
  const std::vector<Contour> shanks = contoursAt(coupon, 4);
  // Every ring of a pin has the segments of its widest, the head.
  const auto segments = static_cast<double>(Tessellation::standard.segmentsForRadius(6));
  const double headArea = polygonArea(segments, 6);
  for (std::size_t j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    const double diameter = 8 - 2 * CalibrationCoupon::fitClearances()[j].value;
    const Contour shank = nearest(shanks, fitXs[j], -21.5);
    EXPECT_NEAR(shank.y, -21.5, 1e-3);
    EXPECT_NEAR(shank.width, diameter, 1e-3);
    EXPECT_NEAR(shank.area, polygonArea(segments, diameter / 2), 1e-6);
    // Above the tab, below the shank: the head less its notches.
    const Contour head = nearest(contoursAt(coupon, 1.5), fitXs[j], -21.5);
    EXPECT_NEAR((headArea - head.area) / notchArea(), static_cast<double>(j + 1), 0.05);
  }
}

// Two nozzle lines wide and two layers high, within 0.6 … 2 and 0.2 … 1 mm, between each pin's head
// and the plate.
TEST(CalibrationCouponTests, TabsAreTwoLinesWideAndTwoLayersHigh) {
  const struct {
    double nozzle;
    double layer;
    double width;
    double height;
  } cases[] = {
      {0.2, 0.04, 0.6, 0.2},
      {0.4, 0.2, 0.8, 0.4},
      {0.8, 0.64, 1.6, 1},
      {1.2, 0.3, 2, 0.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nozzle);
    PrintProfile profile = PrintProfile::standard();
    profile.nozzleDiameter = c.nozzle;
    profile.layerHeight = c.layer;
    const Solid coupon = buildCoupon({3, false}, profile);
    for (const double x : fitXs) {
      // Clear of the head (from y = -15.5) and the plate (from y = -12.5).
      const Solid span = coupon.intersection(Solid::box(10, 2.6, 10).translated(x, -14, -1));
      expectBounds(span, {x - c.width / 2, -15.3, 0}, {x + c.width / 2, -12.7, c.height}, 1e-6);
      expectVolume(span, c.width * c.height * 2.6, 1e-6);
    }
  }
}

// Without labels or bevel: the plate less its holes, the four pins less their notches, and the
// tabs between them.
TEST(CalibrationCouponTests, TheVolumeWithoutLabelsHasItsClosedForm) {
  const double t = 3;
  double holes = 4 * standardCircleArea(4);
  for (const double d : testDiameters) {
    holes += standardCircleArea(d / 2);
  }
  double pins = 0;
  for (const Millimeters clearance : CalibrationCoupon::fitClearances()) {
    const double r = 4 - clearance.value;
    pins += revolvedVolume({{0, 0}, {6, 0}, {6, 2}, {r, 2}, {r, t + 2.5}, {r - 0.5, t + 3}, {0, t + 3}});
  }
  const double notches = 10 * 2 * notchArea();
  // 0.8 wide, 0.4 high, and 3 of their 5 mm between the head and the plate.
  const double tabs = 4 * 0.8 * 0.4 * 3;
  const double expected = (roundedRectangleArea(90, 40, 3) - holes) * t + pins - notches + tabs;
  const Solid coupon = buildCoupon({t, false});
  expectVolume(coupon, expected, 1e-4);
  EXPECT_NEAR(expected, 11170, 10);
}

// The profile's edge radius, within 1 mm and a third of the plate, bevels the plate's outline and
// every hole at the bed.
TEST(CalibrationCouponTests, ThePlateIsBevelledUnderItsOutlineAndItsHoles) {
  const struct {
    double edgeRadius;
    double thickness;
    bool polyholes;
    double bevel;
  } cases[] = {
      {0.5, 3, false, 0.5},
      {2, 3, true, 1},
      {5, 2.5, false, 2.5 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edgeRadius);
    PrintProfile profile = PrintProfile::standard();
    profile.edgeRadius = c.edgeRadius;
    profile.polyholes = c.polyholes;
    const Solid coupon = buildCoupon({c.thickness, true}, profile);
    expectPrintableBody(coupon, 10);
    const double low = 1e-3;
    const double high = c.thickness / 2;
    EXPECT_NEAR(coupon.section(high).bounds()->max.x.value - coupon.section(low).bounds()->max.x.value, c.bevel - low,
                1e-6);
    for (std::size_t i = 0; i < 6; ++i) {
      const Contour atBed = nearest(contoursAt(coupon, low), testHoleXs[i], 18.5);
      const Contour above = nearest(contoursAt(coupon, high), testHoleXs[i], 18.5);
      // A mitred offset of a regular polygon scales it about its centre, its flats moving by the bevel.
      const double r = testDiameters[i] / 2;
      const double apothem =
          c.polyholes
              ? r
              : r * std::cos(std::numbers::pi / static_cast<double>(Tessellation::standard.segmentsForRadius(r)));
      EXPECT_NEAR(atBed.width, above.width * (apothem + c.bevel - low) / apothem, 1e-3) << testDiameters[i];
    }
  }
}

// The calibration builds the defaults with whatever profile it calibrates: none may block them.
TEST(CalibrationCouponTests, TheDefaultsBuildWithEveryProfileTheEditorAllows) {
  const Parameters defaults = defaultParameters<CalibrationCoupon>();
  for (const double nozzle : {0.2, 0.4, 0.6, 0.8}) {
    for (const double layer : {0.04, 0.8 * nozzle}) {
      for (const double edge : {0.0, 5.0}) {
        for (const double compensation : {-0.5, 0.5}) {
          for (const bool polyholes : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "nozzle " << nozzle << ", layer " << layer << ", edge " << edge
                                              << ", compensation " << compensation << ", polyholes " << polyholes);
            PrintProfile profile = PrintProfile::standard();
            profile.nozzleDiameter = nozzle;
            profile.layerHeight = layer;
            profile.edgeRadius = edge;
            profile.holeCompensation = compensation;
            profile.polyholes = polyholes;
            EXPECT_TRUE(blockingIssues(defaults.validationIssues(profile)).empty());
            expectPrintableBody(build<CalibrationCoupon>(defaults, profile), 10);
          }
        }
      }
    }
  }
}

FunctionalDimension holeDiameter(double x, double y, double diameter, std::int64_t count, double t) {
  return FunctionalDimension({x - diameter / 2, y, t}, {x + diameter / 2, y, t}, Axis::x, {View::top}, count, false,
                             std::nullopt, false, false, false, FunctionalDimension::Symbol::diameter, std::nullopt);
}

TEST(CalibrationCouponTests, DrawingDimensionsTheHolesAndTheThickness) {
  const double t = 4;
  std::vector<FunctionalDimension> expected;
  for (std::size_t i = 0; i < 6; ++i) {
    expected.push_back(holeDiameter(testHoleXs[i], 18.5, testDiameters[i], 1, t));
  }
  expected.push_back(holeDiameter(-22.5, 0.5, 8, 4, t));
  expected.push_back(
      singleDimension(Vector3D{-22.5, 25, 0}, Vector3D{-22.5, 25, t}, Axis::z, View::sectionB, "thickness"));
  EXPECT_EQ(CalibrationCoupon::dimensions({t, true}, PrintProfile::standard()), expected);
  EXPECT_EQ(CalibrationCoupon::sectionPlane({t, true}, PrintProfile::standard()), Millimeters(-22.5));
}

// Called directly, past the form and the profile editor: a clear refusal, never a crash.
TEST(CalibrationCouponTests, MeasuresNoFormAllowsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double thickness : {0.0, -3.0, nan}) {
    EXPECT_NE(refusalOf([&] { (void)buildCoupon({thickness, true}); }), "") << thickness;
  }
  for (const auto change : {+[](PrintProfile& p) { p.nozzleDiameter = std::numeric_limits<double>::quiet_NaN(); },
                            +[](PrintProfile& p) { p.layerHeight = std::numeric_limits<double>::quiet_NaN(); }}) {
    EXPECT_NE(refusalOf([&] { (void)buildCoupon({3, true}, profileWith(change)); }), "");
  }
}

}  // namespace calibrationCouponTests
}  // namespace zelto
