#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"
#include "ZeltoIntelligence/Requests/TemplateKeywords.hpp"
#include "ZeltoIntelligence/Requests/TemplatePrecedence.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {
namespace requestAnalysisRecognitionTests {

std::optional<std::string> recognized(const char* request,
                                      const std::vector<TemplateDescriptor>& catalogue = TemplateRegistry::all()) {
  const std::optional<TemplateDescriptor> found = RequestAnalysis(request).recognizedTemplate(catalogue);
  return found ? std::optional<std::string>(found->id().rawValue) : std::nullopt;
}

TEST(RequestAnalysisRecognitionTests, RecognisesTemplatesByKeyword) {
  const struct {
    const char* request;
    std::optional<std::string> templateID;
    bool offCatalogue;
  } cases[] = {
      // Bricks come before Gridfinity.
      {"pot à crayons en brique", "bricks.pencilcup", false},
      {"adaptateur gridfinity pour briques", "bricks.adapter", false},
      {"brique 2 x 4", "bricks.brick", false},
      {"serre-livres en brique", "bricks.bookend", false},
      {"boîte de rangement en lego", "bricks.box", false},
      // Gridfinity: the baseplate, then a label word before any bin word.
      {"bac gridfinity 3 x 2", "gridfinity.bin", false},
      {"plaque de base gridfinity", "gridfinity.baseplate", false},
      {"étiquette pour bac gridfinity", "gridfinity.label", false},
      {"gridfinity label", "gridfinity.label", false},
      {"bac gridfinity avec étiquette", "gridfinity.bin", false},
      {"bac gridfinity avec porte-étiquette", "gridfinity.bin", false},
      // Precedence between catalogue objects.
      {"boîte à charnière avec couvercle", "box.hinged", false},
      {"poignée de tiroir", "home.handle", false},
      {"engrenage pour une roue", "mech.gear", false},
      {"plateau à piles", "storage.batteries", false},
      {"cale en pente", "fixing.shim", false},
      {"rehausseur de meuble pour pied de table", "home.riser", false},
      {"un crochet et un entonnoir", std::nullopt, false},
      // Basic shapes and their rivals.
      {"cylindre creux", "shape.tube", false},
      {"cylindre", "shape.cylinder", false},
      {"cylindre hexagonal", "shape.hexprism", false},
      {"tronc de cône", "shape.frustum", false},
      {"un cône", "shape.cone", false},
      {"tube carré", "shape.section", false},
      {"une sphère et un cube", std::nullopt, false},
      // A feature or an accessory turns a shape into an object outside the catalogue.
      {"cube avec un trou", std::nullopt, true},
      {"cylindre avec texte gravé", std::nullopt, true},
      {"porte-clé", std::nullopt, true},
      {"support de téléphone avec porte-clé", "home.phonestand", false},
      {"un objet joli", std::nullopt, false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.request);
    EXPECT_EQ(recognized(testCase.request), testCase.templateID);
    EXPECT_EQ(RequestAnalysis(testCase.request).asksOffCatalogue(), testCase.offCatalogue);
  }
}

TEST(RequestAnalysisRecognitionTests, AnAbsentCandidateGivesNone) {
  std::vector<TemplateDescriptor> withoutLabel = TemplateRegistry::all();
  std::erase_if(withoutLabel,
                [](const TemplateDescriptor& descriptor) { return descriptor.id().rawValue == "gridfinity.label"; });
  ASSERT_EQ(withoutLabel.size() + 1, TemplateRegistry::all().size());
  EXPECT_EQ(recognized("étiquette pour bac gridfinity", withoutLabel), std::nullopt);
  EXPECT_EQ(recognized("bac gridfinity", withoutLabel), "gridfinity.bin");
  EXPECT_EQ(recognized("cylindre", {}), std::nullopt);
}

TEST(RequestAnalysisRecognitionTests, EveryTableIdentifierNamesACatalogueTemplate) {
  const auto inCatalogue = [](std::string_view id) {
    return TemplateRegistry::descriptor(TemplateID(std::string(id))).has_value();
  };
  EXPECT_EQ(templateKeywords().size(), 59U);
  for (const TemplateKeywordEntry& entry : templateKeywords()) {
    EXPECT_TRUE(inCatalogue(entry.templateID)) << entry.templateID;
  }
  EXPECT_EQ(templatePrecedence().size(), 11U);
  for (const TemplatePrecedenceRule& rule : templatePrecedence()) {
    EXPECT_TRUE(inCatalogue(rule.templateID)) << rule.templateID;
    for (const std::string_view displaced : rule.displaced) {
      EXPECT_TRUE(inCatalogue(displaced)) << displaced;
    }
  }
  for (const std::string_view rival : cylinderRivals()) {
    EXPECT_TRUE(inCatalogue(rival)) << rival;
  }
}

}  // namespace requestAnalysisRecognitionTests
}  // namespace zelto
