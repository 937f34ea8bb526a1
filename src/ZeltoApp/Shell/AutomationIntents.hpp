#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QFuture>
#include <QString>

#include "ZeltoApp/Export/ExportModel.hpp"
#include "ZeltoDesignSystem/SymbolName.hpp"

namespace zelto {

class PartFabricating;

// The file format a user picks for an automation action.
enum class PartFileFormatEntity { threeMF, stl };

inline constexpr std::array<PartFileFormatEntity, 2> allPartFileFormatEntities = {PartFileFormatEntity::threeMF,
                                                                                  PartFileFormatEntity::stl};

// The name of the type as the automation shows it: "Format de fichier".
inline constexpr const char* partFileFormatTypeName = "Format de fichier";

// "threeMF" or "stl".
std::string_view rawValue(PartFileFormatEntity format);
// Exactly one of the two raw values, case included; nothing for any other text.
std::optional<PartFileFormatEntity> partFileFormatEntityFromRawValue(std::string_view rawValue);
// How the format is shown: "3MF" or "STL".
const char* displayTitle(PartFileFormatEntity format);
ExportFormat exportFormat(PartFileFormatEntity format);

// What an action hands back: the file and the sentence that is shown or spoken.
struct IntentResult {
  QByteArray file;
  QString filename;
  QString contentType;
  QString dialog;
};

// "Générer un objet": a part made from the description (as entered: the fabricator trims it). The
// future fails with the fabricator's AppError unchanged.
QFuture<IntentResult> performGenerateObject(PartFabricating& fabricator, const QString& objectDescription,
                                            PartFileFormatEntity format = PartFileFormatEntity::threeMF);
// "Exporter la dernière pièce": the newest stored part exported again.
QFuture<IntentResult> performExportLastObject(PartFabricating& fabricator,
                                              PartFileFormatEntity format = PartFileFormatEntity::threeMF);

// The sentences the automation editor shows with the parameters in them.
QString generateObjectSummary(const QString& objectDescription, PartFileFormatEntity format);
QString exportLastObjectSummary(PartFileFormatEntity format);

// How the application's two actions are presented to the desktop's automation: titles, parameters
// and the phrases by which the user runs them. In a phrase, `applicationNameToken` stands where the
// application's name is spoken and `formatToken` where the format parameter is.
struct ZeltoShortcuts {
  static constexpr const char* applicationNameToken = "${applicationName}";
  static constexpr const char* formatToken = "${format}";

  struct Parameter {
    const char* key;
    const char* title;
    // What the user is asked when the parameter is missing; nothing when it has a default.
    const char* requestDialog;
    std::optional<PartFileFormatEntity> defaultFormat;
  };

  struct Intent {
    const char* identifier;
    const char* title;
    std::vector<Parameter> parameters;
  };

  struct Shortcut {
    Intent intent;
    std::vector<const char*> phrases;
    const char* shortTitle;
    SymbolName symbolName;
  };

  static const Intent& generateObjectIntent();
  static const Intent& exportLastObjectIntent();
  // The two shortcuts, "Générer un objet" first.
  static const std::vector<Shortcut>& appShortcuts();
  // A phrase with the tokens replaced by the application's name and the format's title.
  static QString phrase(const char* pattern, const QString& applicationName,
                        PartFileFormatEntity format = PartFileFormatEntity::threeMF);
};

}  // namespace zelto

template <>
struct std::hash<zelto::PartFileFormatEntity> {
  std::size_t operator()(zelto::PartFileFormatEntity format) const {
    return std::hash<std::string_view>{}(zelto::rawValue(format));
  }
};
