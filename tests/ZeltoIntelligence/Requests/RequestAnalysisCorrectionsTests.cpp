#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"
#include "ZeltoIntelligence/Support/RequestTemplates.hpp"

namespace zelto {
namespace requestAnalysisCorrectionsTests {

using fakes::FakeBin;
using fakes::FakeBrick;
using fakes::FakeFigure;
using fakes::FakeGear;
using fakes::FakePlate;
using fakes::FakeTray;
using fakes::FakeWasher;

ParameterValue cells(std::int64_t count) { return ParameterValue::integer(count); }
ParameterValue mm(double length) { return ParameterValue::length(Millimeters(length)); }
ParameterValue choice(const char* option) { return ParameterValue::choice(option); }

ParameterValues values(ParameterValues::Storage storage) { return ParameterValues(std::move(storage)); }

TEST(RequestAnalysisCorrectionsTests, ImposedValues) {
  const struct {
    const char* request;
    TemplateDescriptor descriptor;
    ParameterValues::Storage imposed;
  } cases[] = {
      {"bac 3 x 2 x 6", descriptor<FakeBin>(), {{"unitsX", cells(3)}, {"unitsY", cells(2)}, {"unitsZ", cells(6)}}},
      {"bac 3 x 2 x 6 mm", descriptor<FakeBin>(), {{"width", mm(3)}, {"depth", mm(2)}, {"height", mm(6)}}},
      // Cell counts beyond a field's range stay the model's.
      {"bac 9 x 2 x 1", descriptor<FakeBin>(), {{"unitsY", cells(2)}}},
      {"bac 4 x 3 mm", descriptor<FakeBin>(), {{"width", mm(4)}, {"depth", mm(3)}}},
      {"boîte 120 x 80", descriptor<FakeTray>(), {{"width", mm(120)}, {"depth", mm(80)}}},
      {"boîte 5000 x 80", descriptor<FakeTray>(), {{"depth", mm(80)}}},
      // Neither cells (not whole) nor lengths (no unit, not above 12).
      {"bac 2.5 x 3", descriptor<FakeTray>(), {}},
      // Cells by rule 1; the compartment rule then leaves the columns.
      {"bac 4 x 3 avec 6 compartiments", descriptor<FakeTray>(), {{"columns", cells(4)}, {"rows", cells(3)}}},
      {"bac 4 x 3 x 2", descriptor<FakeTray>(), {}},
      {"sans compartiments", descriptor<FakeTray>(), {{"columns", cells(1)}, {"rows", cells(1)}}},
      {"6 compartiments", descriptor<FakeTray>(), {{"columns", cells(6)}}},
      {"des compartiments", descriptor<FakeTray>(), {}},
      {"avec 2 cloisons", descriptor<FakeBin>(), {{"compartmentsX", cells(3)}}},
      {"2 x 2", descriptor<FakePlate>(), {{"studs", cells(2)}}},
      {"4 x 2", descriptor<FakePlate>(), {}},
      {"2 x 4", descriptor<FakeBrick>(), {{"studsX", cells(4)}, {"studsY", cells(2)}}},
      {"brique 2 x 4, échelle ×2",
       descriptor<FakeBrick>(),
       {{"studsX", cells(4)}, {"studsY", cells(2)}, {"scale", choice("2")}}},
      {"brique ×2", descriptor<FakeBrick>(), {{"scale", choice("2")}}},
      {"brique 1.5 fois plus grande", descriptor<FakeBrick>(), {{"scale", choice("1.5")}}},
      {"brique à l'échelle 2", descriptor<FakeBrick>(), {{"scale", choice("2")}}},
      {"brique x3", descriptor<FakeBrick>(), {}},
      {"figurine à l'échelle 2", descriptor<FakeFigure>(), {}},
      {"engrenage de 20 dents, module 1,5", descriptor<FakeGear>(), {{"teeth", cells(20)}, {"module", mm(1.5)}}},
      {"20 grandes dents", descriptor<FakeGear>(), {{"teeth", cells(20)}}},
      {"99999999999999999999 dents", descriptor<FakeGear>(), {}},
      {"roue diamètre 40", descriptor<FakeGear>(), {{"outerDiameter", mm(40)}}},
      {"rondelle diamètre 12", descriptor<FakeWasher>(), {{"diameter", mm(12)}}},
      {"diamètre 12 et diamètre 20", descriptor<FakeWasher>(), {}},
      {"rondelle m3 de 2 mm",
       descriptor<FakeWasher>(),
       {{"screwSize", choice("M3")},
        {"marking", choice("M3")},
        {"standardThickness", ParameterValue::toggle(false)},
        {"thickness", mm(2)}}},
      // The thickness is out of range, the toggle still imposed; M2 is no marking.
      {"rondelle m2 de 50 mm",
       descriptor<FakeWasher>(),
       {{"screwSize", choice("M2")}, {"standardThickness", ParameterValue::toggle(false)}}},
      {"bac avec couvercle coulissant, sans aimant",
       descriptor<FakeBin>(),
       {{"magnetHoles", ParameterValue::toggle(false)}, {"lidStyle", choice("sliding")}}},
      // A keyword value the field does not offer is not imposed.
      {"couvercle posé", descriptor<FakeBin>(), {}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.request);
    EXPECT_EQ(RequestAnalysis(testCase.request).imposedValues(testCase.descriptor), values(testCase.imposed));
  }
}

TEST(RequestAnalysisCorrectionsTests, LengthsLeftOut) {
  const ParameterValues forty = values({{"height", mm(40)}, {"count", cells(30)}});
  const struct {
    const char* request;
    TemplateDescriptor descriptor;
    ParameterValues values;
    std::vector<double> leftOut;
  } cases[] = {
      {"hauteur 40 mm", descriptor<FakeTray>(), forty, {}},
      {"rayon de 20 mm", descriptor<FakeTray>(), forty, {}},
      {"diamètre 80 mm", descriptor<FakeTray>(), forty, {}},
      {"environ 19,995 mm", descriptor<FakeTray>(), forty, {}},
      {"environ 19,98 mm", descriptor<FakeTray>(), forty, {19.98}},
      // An integer value covers nothing.
      {"bord de 30 mm, pied de 30 mm", descriptor<FakeTray>(), forty, {30, 30}},
      {"42 mm, 7 mm et 21 mm", descriptor<FakeBin>(), values({}), {21}},
      {"42 mm, 7 mm et 21 mm", descriptor<FakeTray>(), values({}), {42, 7, 21}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.request);
    EXPECT_EQ(RequestAnalysis(testCase.request).lengthsLeftOut(testCase.values, testCase.descriptor), testCase.leftOut);
  }
}

TEST(RequestAnalysisCorrectionsTests, CompartmentsMissing) {
  const struct {
    const char* request;
    TemplateDescriptor descriptor;
    ParameterValues values;
    bool missing;
  } cases[] = {
      {"6 compartiments", descriptor<FakeBin>(), values({{"compartmentsX", cells(1)}, {"compartmentsY", cells(3)}}),
       false},
      {"6 compartiments", descriptor<FakeBin>(), values({{"compartmentsX", cells(1)}, {"compartmentsY", cells(1)}}),
       true},
      {"6 compartiments", descriptor<FakeBin>(), values({{"compartmentsX", cells(2)}, {"compartmentsY", cells(1)}}),
       false},
      {"6 compartiments", descriptor<FakeBin>(), values({}), true},
      {"6 compartiments", descriptor<FakeBin>(), values({{"compartmentsY", mm(3)}}), true},
      {"des compartiments", descriptor<FakeTray>(), values({{"columns", cells(1)}}), true},
      {"des compartiments", descriptor<FakeGear>(), values({}), false},
      {"sans compartiments", descriptor<FakeBin>(), values({}), false},
      {"un bac", descriptor<FakeBin>(), values({}), false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.request);
    EXPECT_EQ(RequestAnalysis(testCase.request).compartmentsMissing(testCase.values, testCase.descriptor),
              testCase.missing);
  }
}

struct DividedOnlyOneWay : fakes::RecordTemplate {
  static TemplateID id() { return TemplateID("storage.oneway"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static LocalizedText localizedName() { return "Casier"; }
  static LocalizedText summary() { return "Un casier"; }
  static ParameterSchema schema() {
    return ParameterSchema({fakes::lengthField("dividerThickness", 1, 2), fakes::integerField("columns", 1, 5),
                            fakes::integerField("compartmentsX", 1, 5)});
  }
};

TEST(RequestAnalysisCorrectionsTests, CompartmentKeys) {
  using Keys = std::optional<std::pair<std::string, std::string>>;
  EXPECT_EQ(RequestAnalysis::compartmentKeys(descriptor<FakeBin>()), Keys({"compartmentsX", "compartmentsY"}));
  EXPECT_EQ(RequestAnalysis::compartmentKeys(descriptor<FakeTray>()), Keys({"columns", "rows"}));
  EXPECT_EQ(RequestAnalysis::compartmentKeys(descriptor<FakeGear>()), std::nullopt);
  EXPECT_EQ(RequestAnalysis::compartmentKeys(descriptor<DividedOnlyOneWay>()), std::nullopt);
}

}  // namespace requestAnalysisCorrectionsTests
}  // namespace zelto
