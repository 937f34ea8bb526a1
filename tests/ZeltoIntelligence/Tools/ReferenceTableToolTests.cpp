#include "ZeltoIntelligence/Tools/ReferenceTableTool.hpp"

#include <gtest/gtest.h>

namespace zelto {
namespace referenceTableToolTests {

TEST(ReferenceTableToolTests, AnswersOneSentencePerTableAndSize) {
  const struct {
    const char* arguments;
    const char* answer;
  } cases[] = {
      {R"({"table":"clearanceHole","size":"M3"})",
       "Trou de passage M3 (ISO 273) : fin 3,2 mm, moyen 3,4 mm, large 3,6 mm."},
      {R"({"table":"clearanceHole","size":"M2.5"})",
       "Trou de passage M2.5 (ISO 273) : fin 2,7 mm, moyen 2,9 mm, large 3,1 mm."},
      {R"({"table":"clearanceHole","size":"M8"})",
       "Trou de passage M8 (ISO 273) : fin 8,4 mm, moyen 9 mm, large 10 mm."},
      {R"({"table":"heatSetInsertHole","size":"M3"})",
       "Insert M3 : trou de 4 mm, profondeur 5,7 mm, paroi minimale 1,6 mm."},
      {R"({"table":"coarsePitch","size":"M3"})", "Pas gros M3 (ISO 261) : 0,5 mm."},
      {R"({"table":"coarsePitch","size":"M8"})", "Pas gros M8 (ISO 261) : 1,25 mm."},
      // Any other table answers with the pitch; any other size is unknown, whatever the table.
      {R"({"table":"washer","size":"M8"})", "Pas gros M8 (ISO 261) : 1,25 mm."},
      {R"({"size":"M8"})", "Pas gros M8 (ISO 261) : 1,25 mm."},
      {R"({"table":"clearanceHole","size":"m3"})", "Taille inconnue."},
      {R"({"table":"clearanceHole","size":"M3 "})", "Taille inconnue."},
      {R"({"table":"coarsePitch","size":"M7"})", "Taille inconnue."},
      {R"({"table":"coarsePitch","size":3})", "Taille inconnue."},
      {R"({"table":"coarsePitch"})", "Taille inconnue."},
      {R"([])", "Taille inconnue."},
  };
  ReferenceTableTool tool;
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.arguments);
    EXPECT_EQ(tool.call(GeneratedContent::parse(testCase.arguments)), testCase.answer);
  }
}

TEST(ReferenceTableToolTests, OffersItsTablesAndSizesToTheModel) {
  const ReferenceTableTool tool;
  EXPECT_EQ(tool.name(), "lookupReferenceTable");
  EXPECT_EQ(tool.description(),
            "Donne une cote de référence sourcée pour une vis métrique : trou de passage ISO 273, trou d'insert "
            "fileté ou pas ISO 261.");
  EXPECT_EQ(tool.parameters().jsonSchema().jsonString(),
            R"({"additionalProperties":false,"properties":{"size":{"description":"Taille de vis","enum":["M2",)"
            R"("M2.5","M3","M4","M5","M6","M8"],"type":"string"},"table":{"description":"Table à consulter","enum":)"
            R"(["clearanceHole","heatSetInsertHole","coarsePitch"],"type":"string"}},"required":["table","size"],)"
            R"("title":"Arguments","type":"object","x-order":["table","size"]})");
}

}  // namespace referenceTableToolTests
}  // namespace zelto
