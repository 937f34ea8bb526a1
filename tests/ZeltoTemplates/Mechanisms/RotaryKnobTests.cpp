// The rotary knob: form, fluted outline, blind bore and pointer, rules, drawing and text.

#include "ZeltoTemplates/Mechanisms/RotaryKnob.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace rotaryKnobTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Kind = ParameterField::Kind;
constexpr double pi = std::numbers::pi;

RotaryKnob::Parameters example(std::size_t number) { return RotaryKnob::examples().at(number - 1); }

// The lens that a flute of radius f centred on the body circle of radius r takes from the disc.
double lens(double r, double f) {
  return f * f * std::acos(f / (2 * r)) + r * r * std::acos(1 - f * f / (2 * r * r)) -
         f / 2 * std::sqrt(4 * r * r - f * f);
}

// A D-flat bore of 6 with its flat 1.5 deep: the circle less its segment beyond the flat.
const double dFlatArea = pi * 9 - (9 * std::acos(0.5) - 1.5 * std::sqrt(6.75));

TEST(RotaryKnobTests, TheFormInItsSectionsWithTheFirstExampleAsDefaults) {
  const Lines expected = {"diameter Diamètre Bouton",
                          "height Hauteur Bouton",
                          "flutes Cannelures Bouton",
                          "pointer Repère Bouton",
                          "shaft Axe Alésage",
                          "bore Diamètre de l'axe Alésage",
                          "flatDepth Profondeur du méplat Alésage",
                          "boreDepth Profondeur de l'alésage Alésage"};
  EXPECT_EQ(fieldsWithSections(RotaryKnob::schema()), expected);
  EXPECT_EQ(defaultParameters<RotaryKnob>(), example(1));
}

TEST(RotaryKnobTests, TheFlutesTakeHalfTheCircumference) {
  const RotaryKnob::Metrics m = RotaryKnob::metrics(example(1));
  EXPECT_NEAR(m.fluteRadius.value, 1.3090, 5e-5);
  EXPECT_NEAR(m.fluteHalfAngle * 180 / pi, 5.00, 5e-3);
  // 18 lenses off the disc.
  const double section = pi * 225 - 18 * lens(15, m.fluteRadius.value);
  EXPECT_NEAR(section, 659.31, 5e-3);
  // The outline's chords cut a little off the ridges and a little less out of the flutes.
  const double outline = RotaryKnob::outline(example(1)).signedArea().value;
  EXPECT_NEAR(outline, section, section * 1e-3);
  // A ridge, not a flute, faces the pointer on +y.
  const auto bounds = RotaryKnob::outline(example(1)).bounds();
  ASSERT_TRUE(bounds.has_value());
  // Within the chords' sag; the flutes lie across x.
  EXPECT_NEAR(bounds->max.y.value, 15, 0.01);
  EXPECT_NEAR(bounds->max.x.value, 15 * std::cos(m.fluteHalfAngle), 0.01);
}

TEST(RotaryKnobTests, TheDefaultsAreAFlutedBodyWithABlindBoreAndAPointer) {
  const Solid knob = RotaryKnob::makeSolid(example(1), PrintProfile::standard());
  expectPrintableBody(knob, 0);
  EXPECT_NEAR(dFlatArea, 22.747, 5e-4);
  // The pointer groove: 1.5 wide, 1 deep, from y = 6 to the ridge at 15.
  const double ideal = 16 * 659.31 - dFlatArea * 12 - 1.5 * 1 * 9;
  EXPECT_NEAR(ideal, 10262, 0.5);
  expectVolume(knob, ideal, 5e-3);
  const double across = 15 * std::cos(RotaryKnob::metrics(example(1)).fluteHalfAngle);
  expectBounds(knob, {-across, -15, 0}, {across, 15, 16}, 0.01);
  // The bore opens underneath and stops at z = 12.
  EXPECT_EQ(knob.section(11.9).contours.size(), 2u);
  EXPECT_EQ(knob.section(12.1).contours.size(), 1u);
  // The pointer cuts the top along +y only.
  const Solid probe = Solid::cube(0.5);
  EXPECT_TRUE(knob.intersection(probe.translated(0, 10, 15.2)).isEmpty());
  EXPECT_FALSE(knob.intersection(probe.translated(0, -10, 15.2)).isEmpty());
}

TEST(RotaryKnobTests, ASmoothKnobIsACylinderLessItsBoreAndPointer) {
  // Example 3: 50 across, 20 high, a round bore of 8 mm 15 deep, the pointer from y = 10 to 25.
  const Solid knob = RotaryKnob::makeSolid(example(3), PrintProfile::standard());
  expectPrintableBody(knob, 0);
  const double expected = 20 * standardCircleArea(25) - 15 * standardCircleArea(4) - 2.5 * 1 * 15;
  expectVolume(knob, expected, 1e-4);
}

// A wide edge radius is bounded so that the flutes keep their shape on the bed: the bevel stops
// below 0.3 mm, where the section is the sharp knob's again; it is the kernel's chamfer of the bed
// face, bore included.
TEST(RotaryKnobTests, AWideEdgeRadiusIsBoundedByTheFlutes) {
  for (const RotaryKnob::Parameters& p : RotaryKnob::examples()) {
    SCOPED_TRACE(p.flutes);
    const Solid part = RotaryKnob::makeSolid(p, edgeRadius(5));
    const Solid sharp = RotaryKnob::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(part, 0);
    const double above = p.flutes > 0 ? 0.3 : 5.01;  // a quarter of the smooth knob's height
    EXPECT_NEAR(part.section(above).signedArea().value, sharp.section(above).signedArea().value, 1e-6);
    EXPECT_LT(part.section(0.01).signedArea().value, sharp.section(0.01).signedArea().value - 1);
  }
  expectBevelIsTheKernelChamfer<RotaryKnob>(example(1), 0.2);
  const PrintProfile polyholes = profileWith([](PrintProfile& profile) { profile.polyholes = true; });
  expectSameVolume(RotaryKnob::makeSolid(example(1), edgeRadius(0.2, true)),
                   chamferingBottom(RotaryKnob::makeSolid(example(1), polyholes), 0.2));
}

TEST(RotaryKnobTests, RulesOfFlutesAndBore) {
  const std::string fine = "flutes: Cannelures plus fines que la buse : elles seront peu marquées. (warning)";
  const std::string deep = "boreDepth: Alésage trop profond pour la hauteur du bouton. (blocking)";
  const std::string wall = "bore: Paroi autour de l'alésage plus fine que deux lignes de buse. (blocking)";
  const std::string flat = "flatDepth: Méplat plus profond que le rayon de l'axe. (blocking)";
  using enum ShaftProfile;
  const struct {
    RotaryKnob::Parameters parameters;
    Lines issues;
  } cases[] = {
      {example(1), {}},
      {example(2), {}},
      {example(3), {}},
      {example(4), {}},
      {{30, 16, 18, true, dFlat, 6, 1.5, 14.2}, {}},  // 16 less two nozzle lines and the pointer
      {{30, 16, 18, true, dFlat, 6, 1.5, 14.5}, {deep}},
      {{30, 16, 18, false, dFlat, 6, 1.5, 15}, {}},    // no pointer over the bore
      {{8, 16, 48, true, dFlat, 6, 1.5, 12}, {fine}},  // flutes of 0.13
      {{8, 16, 0, true, dFlat, 6, 1.5, 12}, {}},
      {{20, 14, 12, true, dFlat, 16, 8, 10}, {wall, flat}},  // 10 - 1.31 - 8 < 0.8
      {{20, 14, 1, true, round, 2, 1.5, 10}, {wall}},        // one flute reaches past the axis
  };
  for (const auto& c : cases) {
    const RotaryKnob::Parameters& p = c.parameters;
    EXPECT_EQ(issueLines(p.validationIssues(PrintProfile::standard())), c.issues)
        << p.diameter.value << " " << p.flutes << " " << p.bore.value << " " << p.boreDepth.value;
  }
}

TEST(RotaryKnobTests, TheBuilderRefusesCountsAndBoresThatLeaveNoKnob) {
  using enum ShaftProfile;
  const struct {
    RotaryKnob::Parameters parameters;
    std::string refusal;
  } cases[] = {
      {{30, 16, 49, true, dFlat, 6, 1.5, 12}, "flutes: doit être compris entre 0 et 48 (reçu 49)."},
      {{30, 16, -1, true, dFlat, 6, 1.5, 12}, "flutes: doit être compris entre 0 et 48 (reçu -1)."},
      {{30, 16, 18, true, dFlat, 6, 1.5, 16}, "boreDepth: alésage plus profond que le bouton."},
      {{30, 16, 18, true, round, 28, 1.5, 12}, "bore: alésage plus large que le fond des cannelures."},
      {{20, 14, 1, true, round, 2, 1.5, 10}, "bore: alésage plus large que le fond des cannelures."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)RotaryKnob::makeSolid(c.parameters, PrintProfile::standard()); }), c.refusal);
  }
}

TEST(RotaryKnobTests, TheDrawingShowsTheKnobAndItsBore) {
  const std::vector<FunctionalDimension> expected = {
      singleDimension(Vector3D{-15, 0, 16}, Vector3D{15, 0, 16}, Axis::x, View::top, "diameter",
                      FunctionalDimension::Symbol::diameter),
      singleDimension(Vector3D{15, 0, 0}, Vector3D{15, 0, 16}, Axis::z, View::front, "height"),
      singleDimension(Vector3D{-3, 0, 8}, Vector3D{3, 0, 8}, Axis::x, View::sectionA, "bore",
                      FunctionalDimension::Symbol::diameter),
      singleDimension(Vector3D{0, -3, 0}, Vector3D{0, -3, 12}, Axis::z, View::sectionB, "boreDepth"),
  };
  EXPECT_EQ(RotaryKnob::dimensions(example(1), PrintProfile::standard()), expected);
  EXPECT_EQ(RotaryKnob::sectionPlane(example(1), PrintProfile::standard()), Millimeters(0));
}

TEST(RotaryKnobTests, TheDescriptionNamesTheDiameterAndTheHeight) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(RotaryKnob::shortDescription(example(1)).string(), "Bouton Ø 30 × 16 mm");
  EXPECT_EQ(RotaryKnob::shortDescription({22.5, 14.5, 12, true, ShaftProfile::dFlat, 6, 1.5, 10}).string(),
            "Bouton Ø 22,5 × 14,5 mm");
}

// The one diameter a request names, the third number of a length grid and "méplat" land here.
TEST(RotaryKnobTests, TheRequestKeysFitTheForm) {
  const ParameterSchema schema = RotaryKnob::schema();
  for (const char* key : {"diameter", "height"}) {
    ASSERT_NE(schema.field(key), nullptr) << key;
    EXPECT_TRUE(std::holds_alternative<Kind::Length>(schema.field(key)->kind.payload())) << key;
  }
  ParameterValues request = schema.defaults();
  request.set("diameter", ParameterValue::length(40));
  request.set("height", ParameterValue::length(20));
  request.set("shaft", ParameterValue::choice("dFlat"));
  EXPECT_TRUE(schema.validate(request).empty());
  const RotaryKnob::Parameters p = request.decode<RotaryKnob::Parameters>();
  EXPECT_EQ(p.diameter, Millimeters(40));
  EXPECT_EQ(p.height, Millimeters(20));
  EXPECT_EQ(p.shaft, ShaftProfile::dFlat);
}

}  // namespace rotaryKnobTests
}  // namespace zelto
