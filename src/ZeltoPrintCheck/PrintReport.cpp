#include "ZeltoPrintCheck/PrintReport.hpp"

#include <algorithm>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

std::optional<PrintFinding::Level> PrintReport::level() const {
  std::optional<PrintFinding::Level> highest;
  for (const PrintFinding& finding : findings) {
    if (!highest || *highest < finding.level) {
      highest = finding.level;
    }
  }
  return highest;
}

std::int64_t PrintReport::count(PrintFinding::Level level) const {
  return std::count_if(findings.begin(), findings.end(),
                       [level](const PrintFinding& finding) { return finding.level == level; });
}

const PrintReport& PrintReport::empty() {
  static const PrintReport report;
  return report;
}

std::size_t hashValue(const PrintReport& report) {
  std::size_t seed = std::hash<std::size_t>{}(report.findings.size());
  for (const PrintFinding& finding : report.findings) {
    seed = hashCombine(seed, hashValue(finding));
  }
  seed = hashCombine(seed, hashDouble(report.volume.value));
  seed = hashCombine(seed, hashDouble(report.estimatedMass));
  seed = hashCombine(seed, std::hash<std::int64_t>{}(report.estimatedDuration.count()));
  seed = hashCombine(seed, hashDouble(report.contactArea));
  return hashCombine(seed, report.orientation ? hashValue(*report.orientation) : 0);
}

}  // namespace zelto
