#include "ZeltoApp/Shell/AutomationIntents.hpp"

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Main/PartFabricator.hpp"

namespace zelto {

namespace automationIntentsDetail {

IntentResult intentResult(const FabricatedPart& part, const char* sentence) {
  return IntentResult{part.file, part.filename, part.contentType, appText(sentence).arg(part.title, part.size)};
}

ZeltoShortcuts::Parameter formatParameter() {
  return ZeltoShortcuts::Parameter{"format", "Format", nullptr, PartFileFormatEntity::threeMF};
}

}  // namespace automationIntentsDetail

std::string_view rawValue(PartFileFormatEntity format) {
  switch (format) {
    case PartFileFormatEntity::threeMF:
      return "threeMF";
    case PartFileFormatEntity::stl:
      return "stl";
  }
  return "threeMF";
}

std::optional<PartFileFormatEntity> partFileFormatEntityFromRawValue(std::string_view text) {
  for (const PartFileFormatEntity format : allPartFileFormatEntities) {
    if (rawValue(format) == text) return format;
  }
  return std::nullopt;
}

const char* displayTitle(PartFileFormatEntity format) { return format == PartFileFormatEntity::stl ? "STL" : "3MF"; }

ExportFormat exportFormat(PartFileFormatEntity format) {
  return format == PartFileFormatEntity::stl ? ExportFormat::stl : ExportFormat::threeMF;
}

QFuture<IntentResult> performGenerateObject(PartFabricating& fabricator, const QString& objectDescription,
                                            PartFileFormatEntity format) {
  return fabricator.fabricate(objectDescription, exportFormat(format)).then([](const FabricatedPart& part) {
    return automationIntentsDetail::intentResult(part, "Pièce prête : %1, %2.");
  });
}

QFuture<IntentResult> performExportLastObject(PartFabricating& fabricator, PartFileFormatEntity format) {
  return fabricator.exportLast(exportFormat(format)).then([](const FabricatedPart& part) {
    return automationIntentsDetail::intentResult(part, "Pièce exportée : %1, %2.");
  });
}

QString generateObjectSummary(const QString& objectDescription, PartFileFormatEntity format) {
  return appText("Générer %1 en %2").arg(objectDescription, QString::fromLatin1(displayTitle(format)));
}

QString exportLastObjectSummary(PartFileFormatEntity format) {
  return appText("Exporter la dernière pièce en %1", QString::fromLatin1(displayTitle(format)));
}

const ZeltoShortcuts::Intent& ZeltoShortcuts::generateObjectIntent() {
  static const Intent intent{
      "GenerateObjectIntent",
      "Générer un objet",
      {Parameter{"objectDescription", "Description", "Quel objet voulez-vous fabriquer ?", std::nullopt},
       automationIntentsDetail::formatParameter()}};
  return intent;
}

const ZeltoShortcuts::Intent& ZeltoShortcuts::exportLastObjectIntent() {
  static const Intent intent{
      "ExportLastObjectIntent", "Exporter la dernière pièce", {automationIntentsDetail::formatParameter()}};
  return intent;
}

const std::vector<ZeltoShortcuts::Shortcut>& ZeltoShortcuts::appShortcuts() {
  static const std::vector<Shortcut> shortcuts{
      Shortcut{generateObjectIntent(),
               {"Générer un objet avec ${applicationName}", "Fabriquer une pièce avec ${applicationName}",
                "Créer un objet dans ${applicationName}"},
               "Générer un objet",
               "cube.transparent"},
      Shortcut{exportLastObjectIntent(),
               {"Exporter la dernière pièce de ${applicationName}",
                "Exporter la dernière pièce de ${applicationName} en ${format}"},
               "Exporter la dernière pièce",
               "square.and.arrow.up"},
  };
  return shortcuts;
}

QString ZeltoShortcuts::phrase(const char* pattern, const QString& applicationName, PartFileFormatEntity format) {
  QString text = appText(pattern);
  text.replace(QLatin1String(applicationNameToken), applicationName);
  text.replace(QLatin1String(formatToken), QString::fromLatin1(displayTitle(format)));
  return text;
}

}  // namespace zelto
