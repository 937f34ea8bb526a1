#include "ZeltoTemplates/Shapes/ProfileExtrusion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace profileExtrusionTests {

using namespace zelto::testing;
using Parameters = ProfileExtrusion::Parameters;
using Profile = ProfileExtrusion::Profile;
constexpr double pi = std::numbers::pi;

Parameters polygon(std::int64_t sides, double diameter, double height) {
  return {Profile::polygon, sides, diameter, 20, 40, 20, 3, height};
}
Parameters star(std::int64_t points, double diameter, double innerDiameter, double height) {
  return {Profile::star, points, diameter, innerDiameter, 40, 20, 3, height};
}
Parameters roundedRectangle(double width, double depth, double cornerRadius, double height) {
  return {Profile::roundedRectangle, 5, 40, 20, width, depth, cornerRadius, height};
}
Parameters oblong(double width, double depth, double height) {
  return {Profile::oblong, 5, 40, 20, width, depth, 3, height};
}

PrintProfile withEdgeRadius(double radius) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = radius;
  return profile;
}

// The outline of the face on the bed.
Profile2D::Bounds foot(const Solid& solid) {
  const auto bounds = solid.section(1e-6).bounds();
  EXPECT_TRUE(bounds.has_value());
  return bounds.value_or(Profile2D::Bounds{});
}

TEST(ProfileExtrusionTests, FormDefaultsAreAPentagon) {
  EXPECT_EQ(defaultParameters<ProfileExtrusion>(), polygon(5, 40, 10));
  EXPECT_EQ(ProfileExtrusion::examples().front(), defaultParameters<ProfileExtrusion>());
}

TEST(ProfileExtrusionTests, FieldsShowForTheProfilesThatUseThem) {
  const ParameterSchema schema = ProfileExtrusion::schema();
  const struct {
    const char* key;
    bool polygon, star, roundedRectangle, oblong;
  } cases[] = {
      {"profile", true, true, true, true},         {"sides", true, true, false, false},
      {"diameter", true, true, false, false},      {"innerDiameter", false, true, false, false},
      {"width", false, false, true, true},         {"depth", false, false, true, true},
      {"cornerRadius", false, false, true, false}, {"height", true, true, true, true},
  };
  for (const auto& c : cases) {
    const ParameterField* field = schema.field(c.key);
    ASSERT_NE(field, nullptr) << c.key;
    EXPECT_EQ(field->isVisible(ParameterValues(polygon(5, 40, 10), schema)), c.polygon) << c.key;
    EXPECT_EQ(field->isVisible(ParameterValues(star(5, 40, 20, 10), schema)), c.star) << c.key;
    EXPECT_EQ(field->isVisible(ParameterValues(roundedRectangle(40, 20, 3, 10), schema)), c.roundedRectangle) << c.key;
    EXPECT_EQ(field->isVisible(ParameterValues(oblong(40, 20, 10), schema)), c.oblong) << c.key;
  }
}

TEST(ProfileExtrusionTests, EachProfileHasItsOwnRule) {
  const Lines starTooFull = {"innerDiameter: Le creux de l'étoile doit être plus petit que ses pointes. (blocking)"};
  const Lines radiusTooLarge = {"cornerRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)"};
  const Lines oblongTooShort = {"width: L'oblong doit être au moins aussi long que large. (blocking)"};
  const struct {
    Parameters parameters;
    Lines issues;
  } cases[] = {
      {star(5, 60, 60, 4), starTooFull},
      {star(5, 60, 59.5, 4), {}},
      {star(5, 60, 70, 4), starTooFull},
      {polygon(5, 40, 10), {}},
      {{Profile::polygon, 5, 40, 80, 10, 20, 30, 10}, {}},  // the star's and rectangle's fields are not looked at
      {roundedRectangle(40, 20, 10, 3), {}},
      {roundedRectangle(40, 20, 10.5, 3), radiusTooLarge},
      {roundedRectangle(40, 20, 0, 3), {}},
      {oblong(12, 12, 5), {}},
      {oblong(11.5, 12, 5), oblongTooShort},
      {{Profile::oblong, 5, 40, 20, 50, 12, 40, 5}, {}},  // the corner radius belongs to the rectangle
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << rawValue(c.parameters.profile) << " " << c.parameters.innerDiameter.value << " "
        << c.parameters.cornerRadius.value << " " << c.parameters.width.value;
  }
}

TEST(ProfileExtrusionTests, AStarThatValidatesBuildsItsBevel) {
  const Lines tooSharp = {
      "innerDiameter: Pointes trop aiguës pour le chanfrein de la base : élargissez le creux de l'étoile. (blocking)"};
  EXPECT_EQ(issueLines(star(3, 20, 2, 10).validationIssues(withEdgeRadius(5))), tooSharp);
  EXPECT_EQ(issueLines(star(3, 20, 2, 10).validationIssues(withEdgeRadius(0))), Lines{});
  // Whatever the star and the edge radius, validation and the build agree.
  for (const Parameters& s : {star(3, 20, 2, 10), star(3, 20, 8, 10), star(5, 60, 25, 4), star(12, 40, 30, 6)}) {
    for (const double radius : {0.5, 1.0, 2.0, 5.0}) {
      const PrintProfile profile = withEdgeRadius(radius);
      if (issueLines(s.validationIssues(profile)).empty()) {
        EXPECT_NO_THROW(expectClosedSolid(ProfileExtrusion::makeSolid(s, profile)))
            << s.sides << " " << s.innerDiameter.value << " " << radius;
      } else {
        EXPECT_ANY_THROW((void)ProfileExtrusion::makeSolid(s, profile))
            << s.sides << " " << s.innerDiameter.value << " " << radius;
      }
    }
  }
}

TEST(ProfileExtrusionTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  const struct {
    Parameters parameters;
    std::string text;
  } cases[] = {
      {polygon(5, 40, 10), "Prisme à 5 côtés Ø 40 × 10 mm"},
      {star(5, 60, 25, 4), "Étoile à 5 branches Ø 60 × 4 mm"},
      {roundedRectangle(80, 40, 8, 3), "Rectangle arrondi 80 × 40 × 3 mm"},
      {oblong(50, 12, 5), "Oblong 50 × 12 × 5 mm"},
      {polygon(12, 30.5, 2.5), "Prisme à 12 côtés Ø 30,5 × 2,5 mm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileExtrusion::shortDescription(c.parameters).string(), c.text);
  }
  // Counts are keyed as integers, as in every other template's texts.
  EXPECT_EQ(ProfileExtrusion::shortDescription(polygon(5, 40, 10)).key(), "Prisme à %lld côtés Ø %@ × %@ mm");
  EXPECT_EQ(ProfileExtrusion::shortDescription(star(5, 60, 25, 4)).key(), "Étoile à %lld branches Ø %@ × %@ mm");
}

TEST(ProfileExtrusionTests, HiddenFieldsChangeNeitherThePartNorTheText) {
  const Parameters shown = polygon(6, 40, 10);
  Parameters hidden = shown;
  hidden.innerDiameter = 35;
  hidden.width = 120;
  hidden.depth = 7;
  hidden.cornerRadius = 0;
  EXPECT_NE(shown, hidden);
  EXPECT_EQ(ProfileExtrusion::shortDescription(hidden), ProfileExtrusion::shortDescription(shown));
  const Mesh a = ProfileExtrusion::makeSolid(shown, withEdgeRadius(1)).toMesh();
  const Mesh b = ProfileExtrusion::makeSolid(hidden, withEdgeRadius(1)).toMesh();
  EXPECT_EQ(surfaceOf(a), surfaceOf(b));
}

TEST(ProfileExtrusionTests, SectionsExtrudedStraightUp) {
  const double r = 20;
  const struct {
    Parameters parameters;
    double area;
    Vector3D min;
    Vector3D max;
  } cases[] = {
      // The first corner on +y: a square stands on a corner.
      {polygon(4, 40, 10), 800, {-r, -r, 0}, {r, r, 10}},
      {polygon(3, 40, 10), polygonArea(3, r), {-r * std::sin(pi / 3), -r / 2, 0}, {r * std::sin(pi / 3), r, 10}},
      {polygon(5, 40, 10),
       polygonArea(5, r),
       {-r * std::sin(2 * pi / 5), -r * std::cos(pi / 5), 0},
       {r * std::sin(2 * pi / 5), r, 10}},
      {polygon(12, 40, 10), polygonArea(12, r), {-r, -r, 0}, {r, r, 10}},
      // 2 n triangles between a point and a notch.
      {star(5, 60, 25, 4),
       5 * 30 * 12.5 * std::sin(pi / 5),
       {-30 * std::sin(2 * pi / 5), -30 * std::cos(pi / 5), 0},
       {30 * std::sin(2 * pi / 5), 30, 4}},
      {star(12, 60, 50, 4), 12 * 30 * 25 * std::sin(pi / 12), {-30, -30, 0}, {30, 30, 4}},
      {roundedRectangle(80, 40, 8, 3), 80 * 40 - 4 * 64 + standardCircleArea(8), {-40, -20, 0}, {40, 20, 3}},
      {roundedRectangle(40, 20, 0, 3), 800, {-20, -10, 0}, {20, 10, 3}},
      {roundedRectangle(40, 20, 10, 3), 20 * 20 + standardCircleArea(10), {-20, -10, 0}, {20, 10, 3}},
      {oblong(50, 12, 5), 38 * 12 + standardCircleArea(6), {-25, -6, 0}, {25, 6, 5}},
      {oblong(12, 12, 5), standardCircleArea(6), {-6, -6, 0}, {6, 6, 5}},  // a disc
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.parameters.profile)) + " " + std::to_string(c.parameters.sides));
    const Solid solid = ProfileExtrusion::makeSolid(c.parameters, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    expectVolume(solid, c.area * c.parameters.height.value, 1e-9);
    expectBounds(solid, c.min, c.max, 1e-9 * 60);
  }
}

TEST(ProfileExtrusionTests, TheBottomChamferIsBoundedByTheSection) {
  const struct {
    Parameters parameters;
    double edgeRadius;
    double chamfer;
  } cases[] = {
      {polygon(5, 40, 10), 5, 10.0 / 3},  // a third of the height
      {star(5, 60, 25, 4), 5, 4.0 / 3},
      {oblong(50, 12, 5), 5, 5.0 / 3},
      {roundedRectangle(80, 40, 0, 60), 5, 5},    // the edge radius
      {roundedRectangle(80, 40, 0, 60), 12, 10},  // a quarter of the smaller side
      {roundedRectangle(80, 40, 8, 60), 12, 4},   // half the corner radius
      {roundedRectangle(80, 40, 1, 60), 12, 0.5},
      {polygon(5, 40, 10), 0, 0},
      {star(3, 20, 8, 30), 5, 1},  // a quarter of the inner radius
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.parameters.profile)) + " " + std::to_string(c.edgeRadius));
    const Solid solid = ProfileExtrusion::makeSolid(c.parameters, withEdgeRadius(c.edgeRadius));
    expectPrintableBody(solid, 0);
    const Profile2D::Bounds bed = foot(solid);
    switch (c.parameters.profile) {
      case Profile::polygon: {
        // The flat side at the bottom moves up by the chamfer.
        const double r = c.parameters.diameter.value / 2;
        EXPECT_NEAR(bed.min.y.value, -r * std::cos(pi / 5) + c.chamfer, 1e-5);
        break;
      }
      case Profile::star: {
        // The point on +y moves in along its bisector by chamfer / sin(half its angle).
        const double n = static_cast<double>(c.parameters.sides);
        const double outer = c.parameters.diameter.value / 2;
        const double inner = c.parameters.innerDiameter.value / 2;
        const double nx = inner * std::cos(pi / 2 + pi / n);
        const double ny = inner * std::sin(pi / 2 + pi / n) - outer;
        const double halfAngle = std::atan2(std::abs(nx), std::abs(ny));
        EXPECT_NEAR(bed.max.y.value, outer - c.chamfer / std::sin(halfAngle), 1e-5);
        break;
      }
      case Profile::roundedRectangle:
      case Profile::oblong:
        EXPECT_NEAR(bed.max.y.value, c.parameters.depth.value / 2 - c.chamfer, 1e-5);
        break;
    }
  }
}

TEST(ProfileExtrusionTests, OutlinesRefuseWhatTheRulesBlock) {
  const PrintProfile profile = PrintProfile::standard();
  // The bevel cannot follow a point this sharp; its refusal is passed on as it is.
  EXPECT_EQ(refusalOf([] { (void)ProfileExtrusion::makeSolid(star(3, 20, 2, 30), withEdgeRadius(5)); }),
            "distance: un angle du profil est trop aigu pour être décalé.");
  EXPECT_EQ(refusalOf([&] { (void)ProfileExtrusion::makeSolid(roundedRectangle(40, 20, 10.5, 3), profile); }),
            "cornerRadius: dépasse la moitié du plus petit côté.");
  EXPECT_EQ(refusalOf([&] { (void)ProfileExtrusion::makeSolid(oblong(11.5, 12, 5), profile); }),
            "length: doit être au moins égale à la largeur.");
  EXPECT_EQ(refusalOf([&] { (void)ProfileExtrusion::makeSolid(polygon(2, 40, 10), profile); }),
            "profile: un contour a moins de 3 points.");
  EXPECT_EQ(refusalOf([&] { (void)ProfileExtrusion::makeSolid(polygon(-4, 40, 10), profile); }),
            "sides: doit valoir au moins 0 (reçu -4).");
  // A count from outside the form is refused before anything is made for it.
  EXPECT_EQ(refusalOf([&] { (void)ProfileExtrusion::makeSolid(star(1'000'000'000'000, 40, 20, 10), profile); }),
            "sides: doit valoir au plus 1024 (reçu 1000000000000).");
  EXPECT_EQ(refusalOf([&] { (void)ProfileExtrusion::makeSolid(polygon(5, 40, 0), profile); }),
            "height: doit être strictement positif (reçu 0.0 mm).");
}

TEST(ProfileExtrusionTests, ProfilesAreReadByTheirRawValues) {
  for (const Profile profile : ProfileExtrusion::allProfiles) {
    Parameters parameters = polygon(5, 40, 10);
    parameters.profile = profile;
    const nlohmann::json json = parameters;
    EXPECT_EQ(json.at("profile"), rawValue(profile));
    EXPECT_EQ(json.get<Parameters>(), parameters);
  }
  nlohmann::json fractional = polygon(5, 40, 10);
  fractional["sides"] = 5.5;
  EXPECT_ANY_THROW((void)fractional.get<Parameters>());
  nlohmann::json unknown = polygon(5, 40, 10);
  unknown["profile"] = "circle";
  EXPECT_ANY_THROW((void)unknown.get<Parameters>());
}

}  // namespace profileExtrusionTests
}  // namespace zelto
