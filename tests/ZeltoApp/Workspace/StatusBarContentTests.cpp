#include "ZeltoApp/Workspace/StatusBarContent.hpp"

#include <gtest/gtest.h>

namespace zelto::statusBarContentTests {

using Kind = PrintFinding::Kind;
using Level = PrintFinding::Level;

PrintFinding finding(Kind kind, Level level) {
  return PrintFinding{kind, level, LocalizedText(std::string(rawValue(kind))), "Remède", {}};
}

StatusBarSnapshot withFindings(std::vector<PrintFinding> findings) {
  StatusBarSnapshot snapshot;
  PrintReport report;
  report.findings = std::move(findings);
  snapshot.report = report;
  snapshot.volume = CubicMillimeters(12300);
  return snapshot;
}

std::vector<Kind> kinds(const std::vector<PrintFinding>& findings) {
  std::vector<Kind> result;
  for (const PrintFinding& finding : findings) result.push_back(finding.kind);
  return result;
}

TEST(StatusBarContentTests, TheFirstFindingsGetBadgesAndTheRestGoBehindTheMoreButton) {
  const std::vector<PrintFinding> four = {finding(Kind::exceedsBed, Level::blocking),
                                          finding(Kind::thinWall, Level::warning),
                                          finding(Kind::overhang, Level::warning), finding(Kind::bridge, Level::info)};
  const StatusBarContent three = statusBarContent(withFindings({four.begin(), four.begin() + 3}), "fr_FR");
  EXPECT_EQ(kinds(three.findingBadges), (std::vector<Kind>{Kind::exceedsBed, Kind::thinWall, Kind::overhang}));
  EXPECT_TRUE(three.moreFindings.empty());

  const StatusBarContent all = statusBarContent(withFindings(four), "fr_FR");
  EXPECT_EQ(kinds(all.findingBadges), (std::vector<Kind>{Kind::exceedsBed, Kind::thinWall, Kind::overhang}));
  EXPECT_EQ(kinds(all.moreFindings), (std::vector<Kind>{Kind::bridge}));
  EXPECT_EQ(moreFindingsLabel(1), "+ 1");
  EXPECT_EQ(moreFindingsAccessibleLabel(1), "Et 1 autres constats dans la barre d’état.");

  const StatusBarContent none = statusBarContent(withFindings({}), "fr_FR");
  EXPECT_TRUE(none.findingBadges.empty());
  EXPECT_TRUE(none.moreFindings.empty());
  EXPECT_EQ(none.wallBadge, "Parois 1,2 mm (3 lignes à 0,4 mm)");
}

struct PassedChecksCase {
  const char* name;
  bool supportFree;
  std::vector<PrintFinding> findings;
  bool showsWall;
  bool showsSupport;
};

TEST(StatusBarContentTests, PassedChecksShowOnlyWhileNoFindingContradictsThem) {
  const PassedChecksCase cases[] = {
      {"clean, support-free", true, {}, true, true},
      {"clean, with supports", false, {}, true, false},
      {"info overhang", true, {finding(Kind::overhang, Level::info)}, true, true},
      {"warning overhang", true, {finding(Kind::overhang, Level::warning)}, true, false},
      {"warning cantilever", true, {finding(Kind::cantilever, Level::warning)}, true, false},
      {"blocking island", true, {finding(Kind::island, Level::blocking)}, true, false},
      {"warning overhang, with supports", false, {finding(Kind::overhang, Level::warning)}, true, false},
      {"info thin wall", true, {finding(Kind::thinWall, Level::info)}, false, true},
      {"warning thin layer", true, {finding(Kind::thinLayer, Level::warning)}, false, true},
      {"warning bridge", true, {finding(Kind::bridge, Level::warning)}, true, true},
  };
  for (const PassedChecksCase& test : cases) {
    SCOPED_TRACE(test.name);
    StatusBarSnapshot snapshot = withFindings(test.findings);
    snapshot.profile.supportFree = test.supportFree;
    const StatusBarContent content = statusBarContent(snapshot, "fr_FR");
    EXPECT_EQ(content.wallBadge.has_value(), test.showsWall);
    EXPECT_EQ(content.supportBadge, test.showsSupport ? std::optional<std::string>("Sans support") : std::nullopt);
  }
}

TEST(StatusBarContentTests, TheWallBadgeIsWrittenInTheDisplayUnit) {
  EXPECT_EQ(wallBadgeText(Millimeters(0.6), DisplayUnit::inches, "fr_FR"), "Parois 0,071 in (3 lignes à 0,024 in)");
  EXPECT_EQ(wallBadgeText(Millimeters(0.4), DisplayUnit::millimeters, "fr_FR"), "Parois 1,2 mm (3 lignes à 0,4 mm)");
  EXPECT_EQ(wallBadgeText(Millimeters(0.25), DisplayUnit::millimeters, "en_US"), "Parois 0.8 mm (3 lignes à 0.2 mm)");
}

TEST(StatusBarContentTests, IssuesAndErrorsHideThePrintBadgesButKeepTheLastSummary) {
  StatusBarSnapshot blocked = withFindings({finding(Kind::overhang, Level::warning)});
  blocked.issues = {ValidationIssue("width", "Trop large", ValidationIssue::Severity::blocking),
                    ValidationIssue(std::nullopt, "Fragile", ValidationIssue::Severity::warning)};
  blocked.hasBlockingIssues = true;
  const StatusBarContent content = statusBarContent(blocked, "fr_FR");
  ASSERT_EQ(content.issues.size(), 2u);
  EXPECT_EQ(content.issues[0].text, "Trop large");
  EXPECT_EQ(content.issues[1].severity, ValidationIssue::Severity::warning);
  EXPECT_FALSE(content.wallBadge);
  EXPECT_FALSE(content.supportBadge);
  EXPECT_TRUE(content.findingBadges.empty());
  EXPECT_EQ(content.summary, "Volume 12,3 cm³");

  StatusBarSnapshot failed = withFindings({finding(Kind::overhang, Level::warning)});
  failed.issues = {ValidationIssue(std::nullopt, "Fragile", ValidationIssue::Severity::warning)};
  failed.generationError = "Le solide est vide.";
  const StatusBarContent failure = statusBarContent(failed, "fr_FR");
  EXPECT_EQ(failure.issues.size(), 1u);
  EXPECT_EQ(failure.generationError, "Échec de la génération : Le solide est vide.");
  EXPECT_TRUE(failure.findingBadges.empty());
  EXPECT_FALSE(failure.wallBadge);
  EXPECT_TRUE(failure.summary.has_value());

  StatusBarSnapshot empty;
  const StatusBarContent nothing = statusBarContent(empty, "fr_FR");
  EXPECT_FALSE(nothing.summary);
  EXPECT_FALSE(nothing.wallBadge);
}

TEST(StatusBarContentTests, TheSummaryAddsMassAndTimeOnlyForAnEstimatedMass) {
  PrintReport report;
  EXPECT_EQ(summaryText(CubicMillimeters(12300), report, Material::pla, "fr_FR"), "Volume 12,3 cm³");
  report.estimatedMass = 15;
  report.estimatedDuration = std::chrono::minutes(65);
  EXPECT_EQ(summaryText(CubicMillimeters(12300), report, Material::petg, "fr_FR"),
            "Volume 12,3 cm³ · env. 15 g de PETG · 1 h 05");
}

TEST(StatusBarContentTests, BlockingProblemsCountIssuesFindingsAndAFailedGeneration) {
  StatusBarSnapshot snapshot =
      withFindings({finding(Kind::exceedsBed, Level::blocking), finding(Kind::invalidMesh, Level::blocking),
                    finding(Kind::overhang, Level::warning)});
  EXPECT_EQ(blockingCount(snapshot), 2);
  snapshot.issues = {ValidationIssue("width", "Trop large", ValidationIssue::Severity::blocking),
                     ValidationIssue(std::nullopt, "Fragile", ValidationIssue::Severity::warning)};
  snapshot.generationError = "Le solide est vide.";
  EXPECT_EQ(blockingCount(snapshot), 4);
  EXPECT_EQ(blockingCount(StatusBarSnapshot{}), 0);
}

}  // namespace zelto::statusBarContentTests
