#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoPrintCheck/PrintReport.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto {

// What the workspace status bar reads of the open part at one moment.
struct StatusBarSnapshot {
  std::vector<ValidationIssue> issues;
  std::optional<std::string> generationError;
  // The model's volume and report, when the workspace holds a model.
  std::optional<CubicMillimeters> volume;
  std::optional<PrintReport> report;
  bool hasBlockingIssues = false;
  // The active profile's settings.
  PrintProfile profile = PrintProfile::standard();
  DisplayUnit unit = DisplayUnit::millimeters;
  std::int64_t visibleFindings = 3;
};

// The items of the status bar, in the order shown; texts are final (looked up and filled).
struct StatusBarContent {
  struct IssueBadge {
    ValidationIssue::Severity severity;
    std::string text;
  };

  std::vector<IssueBadge> issues;
  // "Échec de la génération : …", shown instead of the print badges.
  std::optional<std::string> generationError;
  // The passed checks: the wall width and "Sans support".
  std::optional<std::string> wallBadge;
  std::optional<std::string> supportBadge;
  // The findings with a badge of their own, then the rest behind "+ N", in report order.
  std::vector<PrintFinding> findingBadges;
  std::vector<PrintFinding> moreFindings;
  // "Volume 12,3 cm³ · env. 15 g de PLA · 1 h 05"; none without a model.
  std::optional<std::string> summary;
};

// Numbers are written for `localeIdentifier` (an ICU locale name, empty for the current locale).
StatusBarContent statusBarContent(const StatusBarSnapshot& snapshot, std::string_view localeIdentifier = {});

// The blocking validation issues, the blocking findings of the model and a generation error.
std::int64_t blockingCount(const StatusBarSnapshot& snapshot);

// "Parois 1,2 mm (3 lignes à 0,4 mm)" for a 0.4 mm nozzle.
std::string wallBadgeText(Millimeters nozzle, DisplayUnit unit, std::string_view localeIdentifier = {});
std::string summaryText(CubicMillimeters volume, const PrintReport& report, Material material,
                        std::string_view localeIdentifier = {});
// "+ 2" and what screen readers hear of it.
std::string moreFindingsLabel(std::int64_t count);
std::string moreFindingsAccessibleLabel(std::int64_t count);

}  // namespace zelto
