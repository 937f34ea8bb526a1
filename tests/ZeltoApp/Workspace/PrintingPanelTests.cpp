#include "ZeltoApp/Workspace/PrintingPanel.hpp"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "ZeltoApp/Profiles/PrintProfileForm.hpp"
#include "ZeltoApp/Profiles/ProfilePicker.hpp"
#include "ZeltoApp/Support/InspectorWorkspace.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::printingPanelTests {

using Kind = PrintFinding::Kind;
using Level = PrintFinding::Level;

// Records the sheets asked for; each is a plain dialog the test closes.
struct SheetRecorder {
  std::vector<QUuid> profiles;
  CalibrationPresenter presenter() {
    return [this](PrintProfileStore&, const QUuid& id, QWidget* parent) -> QDialog* {
      profiles.push_back(id);
      return new QDialog(parent);
    };
  }
};

void deliver(inspectorSupport::Workspace& workspace, GeneratedModel model) {
  workspace.workspace->regenerate(WorkspaceViewModel::Duration::zero(), false);
  while (workspace.generator->pending.size() > 1) workspace.generator->succeedOldest(FakeModelGenerator::model(1));
  workspace.generator->succeedOldest(std::move(model));
}

PrintFinding finding(Kind kind, Level level) {
  return PrintFinding{kind,
                      level,
                      LocalizedText("Titre " + std::string(rawValue(kind))),
                      LocalizedText("Remède " + std::string(rawValue(kind))),
                      {}};
}

QStringList rowTexts(const PrintingPanel& panel) {
  QStringList texts;
  for (const InspectorRow* row : panel.modelRowWidgets()) texts << row->labelText() + " = " + row->valueText();
  return texts;
}

struct PrintingPanelTests : ::testing::Test {
  void SetUp() override { inspectorSupport::formIssues.clear(); }
  void TearDown() override { inspectorSupport::formIssues.clear(); }
};

TEST_F(PrintingPanelTests, WithoutModelOnlyTheProfileIsShownAndASpinnerWhileTheFirstModelIsBuilt) {
  inspectorSupport::formIssues = {ValidationIssue("width", "Trop large", ValidationIssue::Severity::blocking)};
  inspectorSupport::Workspace blocked;
  SheetRecorder sheets;
  PrintingPanel idle(*blocked.workspace, DisplayUnit::millimeters, sheets.presenter());
  EXPECT_EQ(idle.printabilityBadge(), nullptr);
  EXPECT_EQ(idle.spinner(), nullptr);
  EXPECT_TRUE(idle.findingRows().empty());
  EXPECT_TRUE(idle.modelSection()->isHidden());
  EXPECT_FALSE(idle.picker()->isHidden());
  EXPECT_FALSE(idle.form()->isHidden());

  inspectorSupport::formIssues.clear();
  inspectorSupport::Workspace building;
  ASSERT_TRUE(building.workspace->isGenerating());
  PrintingPanel panel(*building.workspace, DisplayUnit::millimeters, sheets.presenter());
  EXPECT_NE(panel.spinner(), nullptr);
  building.generator->succeedOldest(FakeModelGenerator::model(20));
  EXPECT_EQ(panel.spinner(), nullptr);
  // A rebuild of an existing model shows the model's findings, not the spinner.
  building.workspace->regenerate(WorkspaceViewModel::Duration::zero(), false);
  ASSERT_TRUE(building.workspace->isGenerating());
  EXPECT_EQ(panel.spinner(), nullptr);
  EXPECT_NE(panel.printabilityBadge(), nullptr);
}

TEST_F(PrintingPanelTests, FindingsOrTheCleanBadgeThenTheModelsDescription) {
  inspectorSupport::Workspace workspace;
  PrintingPanel panel(*workspace.workspace, DisplayUnit::millimeters, {});
  GeneratedModel open = FakeModelGenerator::model(20);
  open.triangleCount = 12345;
  open.isManifold = false;
  open.report.findings = {finding(Kind::exceedsBed, Level::blocking), finding(Kind::overhang, Level::info)};
  deliver(workspace, open);
  EXPECT_EQ(panel.printabilityBadge(), nullptr);
  ASSERT_EQ(panel.findingRows().size(), 2u);
  const auto* firstBadge = panel.findingRows()[0]->findChild<StatusBadge*>();
  ASSERT_NE(firstBadge, nullptr);
  EXPECT_EQ(firstBadge->level(), StatusLevel::blocking);
  EXPECT_EQ(firstBadge->text(), "Titre exceedsBed");
  EXPECT_EQ(panel.findingRows()[1]->findChild<StatusBadge*>()->level(), StatusLevel::info);
  EXPECT_EQ(panel.findingRows()[1]->accessibleDescription(), "Remède overhang");
  EXPECT_FALSE(panel.modelSection()->isHidden());
  const QString grouped = QLocale().toString(12345);
  EXPECT_EQ(rowTexts(panel), (QStringList{"Dimensions = 20 × 10 × 5 mm", "Volume = 1,0 cm³", "Triangles = " + grouped,
                                          "Maillage = Ouvert"}));
  EXPECT_EQ(grouped, QString::fromUtf8("12\u202f345"));

  GeneratedModel closed = FakeModelGenerator::model(20);
  closed.isManifold = true;
  deliver(workspace, closed);
  EXPECT_TRUE(panel.findingRows().empty());
  ASSERT_NE(panel.printabilityBadge(), nullptr);
  EXPECT_EQ(panel.printabilityBadge()->level(), StatusLevel::ok);
  EXPECT_EQ(panel.printabilityBadge()->text(), "Aucun problème d’impression détecté.");
  EXPECT_EQ(rowTexts(panel).last(), "Maillage = Fermé");
  panel.setDisplayUnit(DisplayUnit::inches);
  EXPECT_EQ(rowTexts(panel).first(), "Dimensions = 0,787 × 0,394 × 0,197 in");
}

TEST_F(PrintingPanelTests, AnErrorReplacesTheFindingsWhileTheOldModelIsStillDescribed) {
  inspectorSupport::Workspace workspace;
  PrintingPanel panel(*workspace.workspace, DisplayUnit::millimeters, {});
  GeneratedModel model = FakeModelGenerator::model(20);
  model.report.findings = {finding(Kind::overhang, Level::warning)};
  deliver(workspace, model);
  workspace.workspace->regenerate(WorkspaceViewModel::Duration::zero(), false);
  workspace.generator->failOldest(GenerationError::geometry("<i>vide</i>"));
  ASSERT_NE(panel.printabilityBadge(), nullptr);
  EXPECT_EQ(panel.printabilityBadge()->level(), StatusLevel::blocking);
  EXPECT_TRUE(panel.printabilityBadge()->text().startsWith("Échec de la génération : "));
  EXPECT_TRUE(panel.findingRows().empty());
  EXPECT_FALSE(panel.modelSection()->isHidden());
}

TEST_F(PrintingPanelTests, TheFormEditsTheActiveProfileAndCalibrateOpensTheSheetForIt) {
  inspectorSupport::Workspace workspace;
  SheetRecorder sheets;
  QWidget window;
  auto* panel = new PrintingPanel(*workspace.workspace, DisplayUnit::millimeters, sheets.presenter(), &window);
  const QUuid active = workspace.store.duplicate().id;
  QLineEdit* bed = panel->form()->lengthField(ProfileLength::bedWidth);
  bed->selectAll();
  bed->insert("300");
  emit bed->editingFinished();
  EXPECT_EQ(workspace.store.active().id, active);
  EXPECT_EQ(workspace.store.active().settings.bedWidth.value, 300);
  EXPECT_EQ(workspace.store.profile(workspace.store.defaultID())->settings.bedWidth.value, 220);

  // A change made elsewhere shows at once.
  PrintProfile elsewhere = workspace.store.active().settings;
  elsewhere.bedDepth = Millimeters(180);
  workspace.store.update(active, elsewhere);
  EXPECT_EQ(panel->form()->lengthField(ProfileLength::bedDepth)->text(), "180");

  panel->form()->calibrateButton()->click();
  EXPECT_TRUE(panel->isCalibrating());
  EXPECT_EQ(sheets.profiles, std::vector<QUuid>{active});
  ASSERT_NE(panel->calibrationSheet(), nullptr);
  EXPECT_EQ(panel->calibrationSheet()->windowModality(), Qt::WindowModal);
  // A second press while the sheet is open opens no other.
  panel->form()->calibrateButton()->click();
  EXPECT_EQ(sheets.profiles.size(), 1u);
  panel->calibrationSheet()->reject();
  EXPECT_FALSE(panel->isCalibrating());
  panel->form()->calibrateButton()->click();
  EXPECT_EQ(sheets.profiles.size(), 2u);
  EXPECT_TRUE(panel->isCalibrating());
}

}  // namespace zelto::printingPanelTests
