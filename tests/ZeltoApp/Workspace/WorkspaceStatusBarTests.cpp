#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Support/InspectorWorkspace.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::workspaceStatusBarTests {

using Kind = PrintFinding::Kind;
using Level = PrintFinding::Level;

struct RecordingAnnouncer final : Announcer {
  void announce(const QString& text) override { texts << text; }
  QStringList texts;
};

PrintFinding finding(Kind kind, Level level) {
  return PrintFinding{kind,
                      level,
                      LocalizedText("Titre " + std::string(rawValue(kind))),
                      LocalizedText("Remède " + std::string(rawValue(kind))),
                      {}};
}

GeneratedModel modelWith(std::vector<PrintFinding> findings, double mass = 0) {
  GeneratedModel model = FakeModelGenerator::model(20);
  model.report.findings = std::move(findings);
  model.report.estimatedMass = mass;
  model.report.estimatedDuration = std::chrono::minutes(45);
  return model;
}

// The workspace rebuilt and given `model` as its newest result.
void deliver(inspectorSupport::Workspace& workspace, GeneratedModel model) {
  workspace.workspace->regenerate(WorkspaceViewModel::Duration::zero(), false);
  while (workspace.generator->pending.size() > 1) workspace.generator->succeedOldest(FakeModelGenerator::model(1));
  workspace.generator->succeedOldest(std::move(model));
}

QStringList badgeTexts(const WorkspaceStatusBar& bar) {
  QStringList texts;
  for (const StatusBadge* badge : bar.badges()) texts << badge->text();
  return texts;
}

struct WorkspaceStatusBarTests : ::testing::Test {
  void SetUp() override { inspectorSupport::formIssues.clear(); }
  void TearDown() override { inspectorSupport::formIssues.clear(); }
};

TEST_F(WorkspaceStatusBarTests, AModelShowsItsPassedChecksFindingsAndSummary) {
  inspectorSupport::Workspace workspace;
  WorkspaceStatusBar bar(*workspace.workspace, 3, DisplayUnit::millimeters, nullptr);
  EXPECT_TRUE(badgeTexts(bar).isEmpty());
  EXPECT_EQ(bar.summaryLabel(), nullptr);

  deliver(workspace, modelWith({finding(Kind::exceedsBed, Level::blocking), finding(Kind::bridge, Level::warning),
                                finding(Kind::cantilever, Level::info), finding(Kind::island, Level::info)},
                               15));
  EXPECT_EQ(badgeTexts(bar), (QStringList{"Parois 1,2 mm (3 lignes à 0,4 mm)", "Sans support"}));
  std::vector<Kind> shown;
  for (const FindingBadge* badge : bar.findingBadges()) shown.push_back(badge->finding().kind);
  EXPECT_EQ(shown, (std::vector<Kind>{Kind::exceedsBed, Kind::bridge, Kind::cantilever}));
  EXPECT_EQ(bar.findingBadges()[0]->label()->level(), StatusLevel::blocking);
  EXPECT_EQ(bar.findingBadges()[0]->accessibleName(), "Titre exceedsBed");
  EXPECT_EQ(bar.findingBadges()[0]->toolTip(), "Remède exceedsBed");
  MoreFindingsButton* more = bar.moreFindingsButton();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->labelText(), "+ 1");
  EXPECT_EQ(more->accessibleName(), "Et 1 autres constats dans la barre d’état.");
  EXPECT_EQ(more->toolTip(), "Afficher les autres constats");
  ASSERT_NE(bar.summaryLabel(), nullptr);
  EXPECT_EQ(bar.summaryLabel()->text(), "Volume 1,0 cm³ · env. 15 g de PLA · 45 min");
  EXPECT_EQ(bar.summaryLabel()->toolTip(),
            "Masse et durée : estimation très approximative, pour 2 périmètres et 15 % de remplissage.");

  // The profile in use decides the wall and the support badges.
  PrintProfile coarse = workspace.workspace->printProfile();
  coarse.nozzleDiameter = Millimeters(0.6);
  coarse.supportFree = false;
  workspace.store.update(workspace.store.activeID(), coarse);
  bar.setDisplayUnit(DisplayUnit::inches);
  EXPECT_EQ(badgeTexts(bar), QStringList{"Parois 0,071 in (3 lignes à 0,024 in)"});
}

TEST_F(WorkspaceStatusBarTests, BadgesOpenTheirRemedyAndTheMoreButtonItsList) {
  inspectorSupport::Workspace workspace;
  WorkspaceStatusBar bar(*workspace.workspace, 1, DisplayUnit::millimeters, nullptr);
  deliver(workspace, modelWith({finding(Kind::exceedsBed, Level::blocking), finding(Kind::overhang, Level::warning),
                                finding(Kind::orientation, Level::info)}));
  bar.show();
  ASSERT_EQ(bar.findingBadges().size(), 1u);
  FindingBadge* badge = bar.findingBadges()[0];
  EXPECT_FALSE(badge->showsSolution());
  QTest::mouseClick(badge, Qt::LeftButton);
  ASSERT_TRUE(badge->showsSolution());
  QStringList card;
  for (const QLabel* label : badge->solutionCard()->findChildren<QLabel*>()) card << label->text();
  EXPECT_EQ(card, (QStringList{"Titre exceedsBed", "Remède exceedsBed"}));
  badge->solutionCard()->close();
  EXPECT_FALSE(badge->showsSolution());

  MoreFindingsButton* more = bar.moreFindingsButton();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->labelText(), "+ 2");
  more->click();
  ASSERT_TRUE(more->showsList());
  QStringList listed;
  for (const StatusBadge* item : more->list()->findChildren<StatusBadge*>()) listed << item->text();
  EXPECT_EQ(listed, (QStringList{"Titre overhang", "Titre orientation"}));
  more->click();
  EXPECT_FALSE(more->showsList());
}

TEST_F(WorkspaceStatusBarTests, ABlockingIssueHidesThePrintBadgesButKeepsTheLastSummary) {
  inspectorSupport::Workspace workspace;
  deliver(workspace, modelWith({finding(Kind::overhang, Level::warning)}));
  WorkspaceStatusBar bar(*workspace.workspace, 3, DisplayUnit::millimeters, nullptr);
  inspectorSupport::formIssues = {
      ValidationIssue("width", "Largeur <b>hors</b> bornes", ValidationIssue::Severity::blocking),
      ValidationIssue(std::nullopt, "Paroi fine", ValidationIssue::Severity::warning)};
  workspace.workspace->regenerate(WorkspaceViewModel::Duration::zero(), false);
  EXPECT_EQ(badgeTexts(bar), (QStringList{"Largeur <b>hors</b> bornes", "Paroi fine"}));
  EXPECT_EQ(bar.badges()[0]->level(), StatusLevel::blocking);
  EXPECT_EQ(bar.badges()[1]->level(), StatusLevel::warning);
  EXPECT_TRUE(bar.findingBadges().empty());
  ASSERT_NE(bar.summaryLabel(), nullptr);
  EXPECT_EQ(bar.summaryLabel()->text(), "Volume 1,0 cm³");
}

TEST_F(WorkspaceStatusBarTests, AFailedGenerationReplacesThePrintBadges) {
  inspectorSupport::Workspace workspace;
  deliver(workspace, modelWith({finding(Kind::overhang, Level::warning)}));
  WorkspaceStatusBar bar(*workspace.workspace, 3, DisplayUnit::millimeters, nullptr);
  workspace.workspace->regenerate(WorkspaceViewModel::Duration::zero(), false);
  workspace.generator->failOldest(GenerationError::geometry("Le solide est vide."));
  ASSERT_TRUE(workspace.workspace->generationError());
  const QStringList texts = badgeTexts(bar);
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].startsWith("Échec de la génération : ")) << texts[0].toStdString();
  EXPECT_TRUE(bar.findingBadges().empty());
  EXPECT_NE(bar.summaryLabel(), nullptr);
}

TEST_F(WorkspaceStatusBarTests, OnlyAGrowingNumberOfBlockingProblemsIsAnnounced) {
  inspectorSupport::Workspace workspace;
  RecordingAnnouncer announcer;
  deliver(workspace, modelWith({finding(Kind::exceedsBed, Level::blocking)}));
  WorkspaceStatusBar bar(*workspace.workspace, 3, DisplayUnit::millimeters, &announcer);
  EXPECT_TRUE(announcer.texts.isEmpty());

  const auto twoBlocking = [] {
    return modelWith({finding(Kind::exceedsBed, Level::blocking), finding(Kind::invalidMesh, Level::blocking)});
  };
  deliver(workspace, twoBlocking());
  EXPECT_EQ(announcer.texts, QStringList{"Problème bloquant : voir la barre d’état"});
  deliver(workspace, twoBlocking());
  deliver(workspace, modelWith({finding(Kind::exceedsBed, Level::blocking)}));
  EXPECT_EQ(announcer.texts.size(), 1);
}

}  // namespace zelto::workspaceStatusBarTests
