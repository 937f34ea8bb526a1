#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/OversizedSheet.hpp"
#include "ZeltoApp/Workspace/PrintingPanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::printingDisplayTests {

QString artifact(const QString& name) {
  QDir().mkpath(QStringLiteral(ZELTO_ARTIFACTS_FOLDER));
  return QStringLiteral(ZELTO_ARTIFACTS_FOLDER) + "/" + name;
}

TEST(PrintingDisplayTests, AnOversizedBoxShowsItsBedFindingWithItsRemedyInTheBarAndThePanel) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  ASSERT_EQ(store.active().settings.bedWidth.value, 220);
  WorkspaceViewModel workspace(*TemplateRegistry::descriptor(TemplateID("shape.box")), testing::oversizedSheet(), store,
                               std::make_shared<TemplateModelGenerator>(), std::chrono::milliseconds(80));
  ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.model() && !workspace.isGenerating(); }, 120000));
  ASSERT_FALSE(workspace.generationError());
  const PrintReport& report = workspace.model()->report;
  ASSERT_FALSE(report.findings.empty());
  EXPECT_EQ(report.findings.front().kind, PrintFinding::Kind::exceedsBed);
  EXPECT_EQ(report.findings.front().level, PrintFinding::Level::blocking);

  QWidget window;
  window.setWindowTitle("Zelto");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  auto* panel = new PrintingPanel(workspace, DisplayUnit::millimeters, {});
  scroll->setWidget(panel);
  scroll->setFixedWidth(340);
  layout->addWidget(scroll, 1, Qt::AlignRight);
  auto* bar = new WorkspaceStatusBar(workspace, 3, DisplayUnit::millimeters, nullptr);
  layout->addWidget(bar);
  window.resize(1440, 900);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  ASSERT_FALSE(panel->findingRows().empty());
  EXPECT_TRUE(panel->findingRows().front()->isVisible());
  EXPECT_FALSE(panel->modelSection()->isHidden());

  const std::vector<FindingBadge*> badges = bar->findingBadges();
  ASSERT_FALSE(badges.empty());
  FindingBadge* bed = badges.front();
  EXPECT_EQ(bed->finding().kind, PrintFinding::Kind::exceedsBed);
  EXPECT_TRUE(bed->isVisible());
  EXPECT_GT(bed->width(), 0);
  QTest::mouseClick(bed, Qt::LeftButton);
  ASSERT_TRUE(bed->showsSolution());
  QTest::qWait(50);
  QStringList card;
  for (const QLabel* label : bed->solutionCard()->findChildren<QLabel*>()) card << label->text();
  EXPECT_TRUE(card.contains(QString::fromStdString(report.findings.front().solution.string())));
  EXPECT_GE(bed->solutionCard()->geometry().top(), bed->mapToGlobal(QPoint(0, 0)).y() - bed->solutionCard()->height());
  bed->solutionCard()->grab().save(artifact("FindingSolutionCard.png"));
  // A click outside closes the card, as a popover does.
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !bed->showsSolution(); }, 2000));

  // A box finds three problems at most, all with a badge of their own in the window's bar; a bar
  // that gives one finding a badge lists the others behind its button.
  ASSERT_GE(report.findings.size(), 2u);
  EXPECT_EQ(bar->findingBadges().size(), std::min<std::size_t>(3, report.findings.size()));
  auto* narrow = new WorkspaceStatusBar(workspace, 1, DisplayUnit::millimeters, nullptr);
  layout->addWidget(narrow);
  QTest::qWait(50);
  MoreFindingsButton* more = narrow->moreFindingsButton();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->labelText(), QString("+ %1").arg(report.findings.size() - 1));
  QTest::mouseClick(more, Qt::LeftButton);
  ASSERT_TRUE(more->showsList());
  QTest::qWait(50);
  QStringList listed;
  for (const StatusBadge* badge : more->list()->findChildren<StatusBadge*>()) listed << badge->text();
  QStringList expected;
  for (std::size_t index = 1; index < report.findings.size(); ++index) {
    expected << QString::fromStdString(report.findings[index].title.string());
  }
  EXPECT_EQ(listed, expected);
  more->list()->grab().save(artifact("MoreFindingsList.png"));
  more->list()->close();
  EXPECT_FALSE(more->showsList());

  QTest::qWait(50);
  EXPECT_TRUE(scroll->grab().save(artifact("PrintingPanel.png")));
  EXPECT_TRUE(bar->grab().save(artifact("WorkspaceStatusBar.png")));
}

}  // namespace zelto::printingDisplayTests
