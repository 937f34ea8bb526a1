#include "ZeltoApp/Workspace/StatusBarContent.hpp"

#include <libintl.h>

#include <algorithm>
#include <cmath>

#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace statusBarContentDetail {

std::string lookedUp(const char* french) { return dgettext("ZeltoApp", french); }

// `pattern` with each "%@" or "%lld" replaced in order by the values.
std::string filled(const std::string& pattern, std::initializer_list<std::string> values) {
  std::string result;
  std::size_t position = 0;
  for (const std::string& value : values) {
    const std::size_t object = pattern.find("%@", position);
    const std::size_t integer = pattern.find("%lld", position);
    const std::size_t found = std::min(object, integer);
    if (found == std::string::npos) break;
    result.append(pattern, position, found - position);
    result += value;
    position = found + (found == object ? 2 : 4);
  }
  result.append(pattern, position, std::string::npos);
  return result;
}

std::string lengthText(double millimeters, DisplayUnit unit, std::string_view localeIdentifier) {
  if (unit == DisplayUnit::inches) {
    return localizedDecimalText(millimeters / millimetersPerInch, 3, localeIdentifier) + " in";
  }
  return localizedDecimalText(millimeters, 1, localeIdentifier) + " mm";
}

bool hasKind(const PrintReport& report, std::initializer_list<PrintFinding::Kind> kinds, bool ignoringInfo) {
  return std::any_of(report.findings.begin(), report.findings.end(), [&](const PrintFinding& finding) {
    if (ignoringInfo && finding.level == PrintFinding::Level::info) return false;
    return std::find(kinds.begin(), kinds.end(), finding.kind) != kinds.end();
  });
}

}  // namespace statusBarContentDetail

std::string wallBadgeText(Millimeters nozzle, DisplayUnit unit, std::string_view localeIdentifier) {
  using namespace statusBarContentDetail;
  const double wall = std::round(3 * nozzle.value * 1000) / 1000;
  return filled(lookedUp("Parois %@ (3 lignes à %@)"),
                {lengthText(wall, unit, localeIdentifier), lengthText(nozzle.value, unit, localeIdentifier)});
}

std::string summaryText(CubicMillimeters volume, const PrintReport& report, Material material,
                        std::string_view localeIdentifier) {
  using namespace statusBarContentDetail;
  std::string text = filled(lookedUp("Volume %@"), {volumeText(volume, localeIdentifier)});
  if (report.estimatedMass > 0) {
    text += " · " + massText(material, report.estimatedMass, localeIdentifier);
    text += " · " + printTimeText(report.estimatedDuration);
  }
  return text;
}

std::string moreFindingsLabel(std::int64_t count) {
  using namespace statusBarContentDetail;
  return filled(lookedUp("+ %lld"), {std::to_string(count)});
}

std::string moreFindingsAccessibleLabel(std::int64_t count) {
  using namespace statusBarContentDetail;
  return filled(lookedUp("Et %lld autres constats dans la barre d’état."), {std::to_string(count)});
}

std::int64_t blockingCount(const StatusBarSnapshot& snapshot) {
  std::int64_t count = std::count_if(snapshot.issues.begin(), snapshot.issues.end(), [](const ValidationIssue& issue) {
    return issue.severity == ValidationIssue::Severity::blocking;
  });
  if (snapshot.report) count += snapshot.report->count(PrintFinding::Level::blocking);
  if (snapshot.generationError) ++count;
  return count;
}

StatusBarContent statusBarContent(const StatusBarSnapshot& snapshot, std::string_view localeIdentifier) {
  using namespace statusBarContentDetail;
  using Kind = PrintFinding::Kind;
  StatusBarContent content;
  for (const ValidationIssue& issue : snapshot.issues) {
    content.issues.push_back({issue.severity, issue.message.string()});
  }
  if (snapshot.generationError) {
    content.generationError = filled(lookedUp("Échec de la génération : %@"), {*snapshot.generationError});
  } else if (snapshot.report && !snapshot.hasBlockingIssues) {
    const PrintReport& report = *snapshot.report;
    if (!hasKind(report, {Kind::thinWall, Kind::thinLayer}, false)) {
      content.wallBadge = wallBadgeText(snapshot.profile.nozzleDiameter, snapshot.unit, localeIdentifier);
    }
    if (snapshot.profile.supportFree && !hasKind(report, {Kind::overhang, Kind::cantilever, Kind::island}, true)) {
      content.supportBadge = lookedUp("Sans support");
    }
    const auto visible = static_cast<std::size_t>(std::max<std::int64_t>(0, snapshot.visibleFindings));
    const auto split = report.findings.begin() + static_cast<std::ptrdiff_t>(std::min(visible, report.findings.size()));
    content.findingBadges.assign(report.findings.begin(), split);
    content.moreFindings.assign(split, report.findings.end());
  }
  if (snapshot.volume && snapshot.report) {
    content.summary = summaryText(*snapshot.volume, *snapshot.report, snapshot.profile.material, localeIdentifier);
  }
  return content;
}

}  // namespace zelto
