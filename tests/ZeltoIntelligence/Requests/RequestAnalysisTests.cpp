#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/Requests/ParameterKeywords.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"

namespace zelto {
namespace requestAnalysisTests {

using Values = std::vector<double>;
using Keywords = std::map<std::string, ParameterValue>;

ParameterValue on() { return ParameterValue::toggle(true); }
ParameterValue off() { return ParameterValue::toggle(false); }

std::string describe(const std::optional<CompartmentRequest>& request) {
  if (!request) {
    return "absent";
  }
  switch (request->requestCase()) {
    case CompartmentRequest::Case::count:
      return "count " + std::to_string(*request->asCount());
    case CompartmentRequest::Case::some:
      return "some";
    case CompartmentRequest::Case::refused:
      return "refused";
  }
  return "?";
}

// Lengths come from unit conversions (12.5 × 10, 2 × 25.4): compared within a micrometre.
void expectNear(const Values& actual, const Values& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 1e-9) << "at " << i;
  }
}

TEST(RequestAnalysisTests, ReadsNumbersSizesAndHints) {
  const struct {
    const char* request;
    Values grid;
    bool gridIsLength;
    std::optional<MetricSize> metricSize;
    Values lengths;
    Values diameters;
    std::optional<std::string> hint;
  } cases[] = {
      {"Boîte 120 x 80 x 40 mm avec aimant, vis M3",
       {120, 80, 40},
       true,
       MetricSize::m3,
       {40},
       {},
       "Repères lus dans la demande : dimensions citées dans l'ordre largeur, profondeur, hauteur : 120 × 80 × 40 mm "
       "; vis M3."},
      {"bac 4 x 3",
       {4, 3},
       false,
       std::nullopt,
       {},
       {},
       "Repères lus dans la demande : dimensions citées dans l'ordre largeur, profondeur, hauteur : 4 × 3."},
      {"bac 2 par 3 sur 5",
       {2, 3, 5},
       false,
       std::nullopt,
       {},
       {},
       "Repères lus dans la demande : dimensions citées dans l'ordre largeur, profondeur, hauteur : 2 × 3 × 5."},
      {"plaque de 12,5 cm",
       {},
       false,
       std::nullopt,
       {125},
       {},
       "Repères lus dans la demande : longueurs citées : 125 mm."},
      {"2 inches", {}, false, std::nullopt, {50.8}, {}, "Repères lus dans la demande : longueurs citées : 50,8 mm."},
      {"20 x 30 cm",
       {20, 30},
       true,
       std::nullopt,
       {300},
       {},
       "Repères lus dans la demande : dimensions citées dans l'ordre largeur, profondeur, hauteur : 20 × 30 mm ; "
       "longueurs citées : 300 mm."},
      // No word boundary after a closing quote: no length, though the grid takes the quote as its unit.
      {"écran 12\" large", {}, false, std::nullopt, {}, {}, std::nullopt},
      {"cadre 3 x 2\" ",
       {3, 2},
       true,
       std::nullopt,
       {},
       {},
       "Repères lus dans la demande : dimensions citées dans l'ordre largeur, profondeur, hauteur : 3 × 2 mm."},
      {"vis m7", {}, false, std::nullopt, {}, {}, std::nullopt},
      {"m10", {}, false, std::nullopt, {}, {}, std::nullopt},
      {"4 mm", {}, false, std::nullopt, {4}, {}, "Repères lus dans la demande : longueurs citées : 4 mm."},
      {"écrou m2,5", {}, false, MetricSize::m2_5, {}, {}, "Repères lus dans la demande : vis M2.5."},
      {"rondelle 8 mm de diamètre, diamètre 12,5",
       {},
       false,
       std::nullopt,
       {8},
       {8, 12.5},
       "Repères lus dans la demande : longueurs citées : 8 mm ; diamètre 8 mm, soit un rayon (radius) de 4 mm ; "
       "diamètre 12,5 mm, soit un rayon (radius) de 6,25 mm."},
      {"un objet joli", {}, false, std::nullopt, {}, {}, std::nullopt},
      {"40 mm et 40 mm",
       {},
       false,
       std::nullopt,
       {40, 40},
       {},
       "Repères lus dans la demande : longueurs citées : 40 mm, 40 mm."},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.request);
    const RequestAnalysis analysis(testCase.request);
    EXPECT_EQ(analysis.grid, testCase.grid);
    EXPECT_EQ(analysis.gridIsLength, testCase.gridIsLength);
    EXPECT_EQ(analysis.metricSize, testCase.metricSize);
    expectNear(analysis.lengths, testCase.lengths);
    EXPECT_EQ(analysis.diameters, testCase.diameters);
    EXPECT_EQ(analysis.hintText(), testCase.hint);
  }
}

TEST(RequestAnalysisTests, NormalisesAndCollectsEveryNumber) {
  const RequestAnalysis analysis("Boîte 120 x 80 x 40 mm avec aimant, vis M3");
  EXPECT_EQ(analysis.normalized, "boîte 120 x 80 x 40 mm avec aimant. vis m3");
  // The 3 of "m3" follows a letter.
  EXPECT_EQ(analysis.numbers, (Values{120, 80, 40}));
  EXPECT_EQ(analysis.keywords, (Keywords{{"magnetHoles", on()}}));
  EXPECT_FALSE(analysis.compartments.has_value());
}

TEST(RequestAnalysisTests, KeywordsAndTheirNegations) {
  const struct {
    const char* request;
    Keywords keywords;
  } cases[] = {
      {"sans poignée", {{"handle", off()}, {"handles", off()}}},
      {"pas de poignée", {{"handle", off()}, {"handles", off()}}},
      {"couvercle coulissant ou emboîté", {{"lidStyle", ParameterValue::choice("sliding")}}},
      {"sans couvercle coulissant", {}},
      // Negations are whole words: "noire", "nouveau" and "normal" hold "no" without negating.
      {"une boîte noire avec aimant", {{"magnetHoles", on()}}},
      {"nouveau bac avec aimant", {{"magnetHoles", on()}}},
      {"un bac normal avec étiquette", {{"labelTab", on()}, {"labelHolder", on()}}},
      {"sans aimant", {{"magnetHoles", off()}}},
      {"no magnet", {{"magnetHoles", off()}}},
      {"aucune étiquette", {{"labelTab", off()}, {"labelHolder", off()}}},
      {"bac (sans aimant)", {{"magnetHoles", off()}}},
      // Only the three words before the keyword count.
      {"sans vis mais avec un aimant", {{"magnetHoles", on()}}},
      // An open bottom is not a closed one.
      {"fond ouvert", {{"openFloor", on()}, {"closedBottom", off()}}},
      {"pot avec fond", {{"closedBottom", on()}}},
      {"plaque de 12,5 cm", {{"plates", ParameterValue::integer(1)}}},
      {"un pentagone", {{"sides", ParameterValue::integer(5)}}},
      // Canonically equivalent spellings: "poignée" with a combining accent.
      {"sans poigne\u0301e", {{"handle", off()}, {"handles", off()}}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.request);
    EXPECT_EQ(RequestAnalysis(testCase.request).keywords, testCase.keywords);
  }
}

TEST(RequestAnalysisTests, Compartments) {
  const struct {
    const char* request;
    std::string compartments;
    std::optional<std::string> hint;
  } cases[] = {
      {"sans compartiments", "refused", std::nullopt},
      {"avec 3 cloisons", "count 4", "Repères lus dans la demande : 4 compartiments (cloisons comprises)."},
      {"6 compartiments", "count 6", "Repères lus dans la demande : 6 compartiments (cloisons comprises)."},
      {"des compartiments", "some", "Repères lus dans la demande : compartiments demandés : au moins 2 cases."},
      {"compartiments sans couvercle", "some",
       "Repères lus dans la demande : compartiments demandés : au moins 2 cases."},
      {"3 séparateurs et 5 compartiments", "count 4",
       "Repères lus dans la demande : 4 compartiments (cloisons comprises)."},
      {"ohne fächer", "refused", std::nullopt},
      {"senza scomparti", "refused", std::nullopt},
      {"nouveau compartiment", "some", "Repères lus dans la demande : compartiments demandés : au moins 2 cases."},
      {"4 grands compartiments", "count 4", "Repères lus dans la demande : 4 compartiments (cloisons comprises)."},
      // No successor fits: no count from the dividers, and no compartment word either.
      {"9223372036854775807 cloisons", "some",
       "Repères lus dans la demande : compartiments demandés : au moins 2 cases."},
      {"99999999999999999999 compartiments", "some",
       "Repères lus dans la demande : compartiments demandés : au moins 2 cases."},
      {"9223372036854775806 cloisons", "count 9223372036854775807",
       "Repères lus dans la demande : 9223372036854775807 compartiments (cloisons comprises)."},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.request);
    const RequestAnalysis analysis(testCase.request);
    EXPECT_EQ(describe(analysis.compartments), testCase.compartments);
    EXPECT_EQ(analysis.hintText(), testCase.hint);
  }
}

TEST(RequestAnalysisTests, AnalysesOfTheSameRequestAreEqual) {
  EXPECT_EQ(RequestAnalysis("Bac 3 x 2, 6 compartiments"), RequestAnalysis("bac 3 x 2. 6 compartiments"));
  EXPECT_FALSE(RequestAnalysis("bac 3 x 2") == RequestAnalysis("bac 3 x 4"));
}

// A pasted wall of digits makes the grid and number patterns backtrack; the readings that stop
// give nothing, and the word readings after it still work.
TEST(RequestAnalysisTests, AWallOfDigitsReadsNoNumber) {
  const RequestAnalysis analysis(std::string(100000, '7') + " sans aimant");
  EXPECT_TRUE(analysis.grid.empty());
  EXPECT_TRUE(analysis.numbers.empty());
  EXPECT_TRUE(analysis.lengths.empty());
  EXPECT_EQ(analysis.keywords, (Keywords{{"magnetHoles", off()}}));
}

TEST(RequestAnalysisTests, KeywordGuides) {
  using Kind = ParameterField::Kind;
  const auto choice = [](std::vector<const char*> options) {
    std::vector<ChoiceOption> choices;
    for (const char* option : options) {
      choices.emplace_back(option, "Option");
    }
    return ParameterField("lidStyle", "Couvercle", "Style.", Kind::choice(choices, options.front()));
  };
  const auto sides = [](std::int64_t lower, std::int64_t upper) {
    return ParameterField("sides", "Côtés", "Côtés.", Kind::integer({lower, upper}, lower));
  };
  const struct {
    const char* name;
    ParameterField field;
    std::optional<std::string> guide;
  } cases[] = {
      {"three lid styles", choice({"sliding", "pressFit", "resting"}),
       "sliding : coulissant, coulisse, glisse, sliding, slide ; pressFit : emboît, friction, press-fit, press fit, "
       "snap ; resting : posé, rests on, loose lid, resting"},
      {"one lid style", choice({"none", "resting"}), "resting : posé, rests on, loose lid, resting"},
      {"sides 3 to 12", sides(3, 12), "5 : pentagon ; 8 : octogon, octagon"},
      {"sides 6 to 12", sides(6, 12), "8 : octogon, octagon"},
      {"sides 9 to 12", sides(9, 12), std::nullopt},
      {"toggle", ParameterField("magnetHoles", "Aimants", "Aimants.", Kind::toggle(false)), "oui : aimant, magnet"},
      {"toggle key as a length", ParameterField("magnetHoles", "Aimants", "Aimants.", Kind::length({1, 2}, 1, 1)),
       std::nullopt},
      {"unknown key", ParameterField("wall", "Paroi", "Paroi.", Kind::toggle(false)), std::nullopt},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(RequestAnalysis::keywordGuide(testCase.field), testCase.guide);
  }
}

}  // namespace requestAnalysisTests
}  // namespace zelto
