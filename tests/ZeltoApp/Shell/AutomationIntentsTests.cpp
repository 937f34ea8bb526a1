#include "ZeltoApp/Shell/AutomationIntents.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <unordered_set>

#include "ZeltoApp/Support/ScriptedAssistant.hpp"
#include "ZeltoApp/Support/ScriptedFabricator.hpp"

namespace zelto::automationIntentsTests {

using testing::ScriptedFabricator;
using testing::waitFor;

TEST(AutomationIntentsTests, FormatsAreReadFromTheirExactRawValueOnly) {
  struct Row {
    const char* text;
    std::optional<PartFileFormatEntity> expected;
  };
  for (const Row& row : {Row{"threeMF", PartFileFormatEntity::threeMF}, Row{"stl", PartFileFormatEntity::stl},
                         Row{"3MF", std::nullopt}, Row{"STL", std::nullopt}, Row{"Stl", std::nullopt},
                         Row{"threemf", std::nullopt}, Row{"", std::nullopt}, Row{"drawing", std::nullopt}}) {
    EXPECT_EQ(partFileFormatEntityFromRawValue(row.text), row.expected) << row.text;
  }
  for (const PartFileFormatEntity format : allPartFileFormatEntities) {
    EXPECT_EQ(partFileFormatEntityFromRawValue(rawValue(format)), format);
  }
  EXPECT_STREQ(displayTitle(PartFileFormatEntity::threeMF), "3MF");
  EXPECT_STREQ(displayTitle(PartFileFormatEntity::stl), "STL");
  EXPECT_EQ(exportFormat(PartFileFormatEntity::threeMF), ExportFormat::threeMF);
  EXPECT_EQ(exportFormat(PartFileFormatEntity::stl), ExportFormat::stl);
  const std::unordered_set<PartFileFormatEntity> formats(allPartFileFormatEntities.begin(),
                                                         allPartFileFormatEntities.end());
  EXPECT_EQ(formats.size(), 2u);
  EXPECT_STREQ(partFileFormatTypeName, "Format de fichier");
}

TEST(AutomationIntentsTests, GenerateHandsTheUntrimmedDescriptionOnAndSaysThePartIsReady) {
  ScriptedFabricator fabricator;
  const QFuture<IntentResult> result = performGenerateObject(fabricator, QStringLiteral("  un support \n"));
  ASSERT_TRUE(waitFor(result));
  ASSERT_EQ(fabricator.calls.size(), 1u);
  EXPECT_FALSE(fabricator.calls[0].exportLast);
  EXPECT_EQ(fabricator.calls[0].description, QStringLiteral("  un support \n"));
  EXPECT_EQ(fabricator.calls[0].format, ExportFormat::threeMF) << "3MF unless the user chose";
  const IntentResult& answer = result.result();
  EXPECT_EQ(answer.file, fabricator.part.file);
  EXPECT_EQ(answer.filename, fabricator.part.filename);
  EXPECT_EQ(answer.contentType, fabricator.part.contentType);
  EXPECT_EQ(answer.dialog, QStringLiteral("Pièce prête : Support 3/4, 40 × 20 × 5 mm."));
}

TEST(AutomationIntentsTests, ExportLastSaysThePartIsExported) {
  ScriptedFabricator fabricator;
  fabricator.part.title = QStringLiteral("Engrenage %1 à 20 dents");
  const QFuture<IntentResult> result = performExportLastObject(fabricator, PartFileFormatEntity::stl);
  ASSERT_TRUE(waitFor(result));
  ASSERT_EQ(fabricator.calls.size(), 1u);
  EXPECT_TRUE(fabricator.calls[0].exportLast);
  EXPECT_EQ(fabricator.calls[0].format, ExportFormat::stl);
  EXPECT_EQ(result.result().dialog, QStringLiteral("Pièce exportée : Engrenage %1 à 20 dents, 40 × 20 × 5 mm."));
}

TEST(AutomationIntentsTests, FabricatorFailuresPassUnchanged) {
  ScriptedFabricator fabricator;
  fabricator.failure = AppError::noRecentProject();
  const QFuture<IntentResult> result = performExportLastObject(fabricator);
  ASSERT_TRUE(waitFor(result));
  try {
    result.result();
    FAIL() << "a failed export gave a file";
  } catch (const AppError& error) {
    EXPECT_TRUE(error.is<AppError::NoRecentProject>());
    EXPECT_EQ(error.description(),
              QStringLiteral("Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto."));
  }
}

TEST(AutomationIntentsTests, ShortcutsPresentBothActions) {
  const std::vector<ZeltoShortcuts::Shortcut>& shortcuts = ZeltoShortcuts::appShortcuts();
  ASSERT_EQ(shortcuts.size(), 2u);
  EXPECT_STREQ(shortcuts[0].intent.title, "Générer un objet");
  EXPECT_STREQ(shortcuts[0].shortTitle, "Générer un objet");
  EXPECT_EQ(shortcuts[0].symbolName, std::string_view("cube.transparent"));
  EXPECT_STREQ(shortcuts[1].intent.title, "Exporter la dernière pièce");
  EXPECT_STREQ(shortcuts[1].shortTitle, "Exporter la dernière pièce");
  EXPECT_EQ(shortcuts[1].symbolName, std::string_view("square.and.arrow.up"));

  std::vector<QString> generatePhrases;
  for (const char* pattern : shortcuts[0].phrases) {
    generatePhrases.push_back(ZeltoShortcuts::phrase(pattern, QStringLiteral("Zelto")));
  }
  EXPECT_EQ(generatePhrases, (std::vector<QString>{QStringLiteral("Générer un objet avec Zelto"),
                                                   QStringLiteral("Fabriquer une pièce avec Zelto"),
                                                   QStringLiteral("Créer un objet dans Zelto")}));
  ASSERT_EQ(shortcuts[1].phrases.size(), 2u);
  EXPECT_EQ(ZeltoShortcuts::phrase(shortcuts[1].phrases[0], QStringLiteral("Zelto")),
            QStringLiteral("Exporter la dernière pièce de Zelto"));
  EXPECT_EQ(ZeltoShortcuts::phrase(shortcuts[1].phrases[1], QStringLiteral("Zelto"), PartFileFormatEntity::stl),
            QStringLiteral("Exporter la dernière pièce de Zelto en STL"));

  const ZeltoShortcuts::Intent& generate = ZeltoShortcuts::generateObjectIntent();
  ASSERT_EQ(generate.parameters.size(), 2u);
  EXPECT_STREQ(generate.parameters[0].title, "Description");
  EXPECT_STREQ(generate.parameters[0].requestDialog, "Quel objet voulez-vous fabriquer ?");
  EXPECT_EQ(generate.parameters[0].defaultFormat, std::nullopt);
  EXPECT_STREQ(generate.parameters[1].title, "Format");
  EXPECT_EQ(generate.parameters[1].defaultFormat, PartFileFormatEntity::threeMF);
  const ZeltoShortcuts::Intent& exportLast = ZeltoShortcuts::exportLastObjectIntent();
  ASSERT_EQ(exportLast.parameters.size(), 1u);
  EXPECT_STREQ(exportLast.parameters[0].title, "Format");
  EXPECT_EQ(exportLast.parameters[0].defaultFormat, PartFileFormatEntity::threeMF);

  EXPECT_EQ(generateObjectSummary(QStringLiteral("un crochet"), PartFileFormatEntity::stl),
            QStringLiteral("Générer un crochet en STL"));
  EXPECT_EQ(exportLastObjectSummary(PartFileFormatEntity::threeMF),
            QStringLiteral("Exporter la dernière pièce en 3MF"));
}

}  // namespace zelto::automationIntentsTests
