#include "ZeltoApp/Outlines/OutlineSheet.hpp"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ZeltoApp/Outlines/ImportValueRow.hpp"
#include "ZeltoApp/Outlines/OutlineSolidModel.hpp"
#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoApp/Support/OutlineFixtures.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::outlineSheetTests {

using Operation = OutlineRecipe::Operation;

constexpr int importMilliseconds = 20000;

using outlineFixtures::block;

// A model whose recipe is a block of its height.
class BlockModel final : public OutlineSolidModel {
 public:
  std::optional<Recipe> formRecipe() override {
    if (failure()) return std::nullopt;
    return block(height());
  }
};

// A sheet made only of the shared parts, refreshed as the outline sheets refresh themselves.
class BlockSheet final : public OutlineSheet {
 public:
  std::vector<Recipe> imported;
  bool ready = true;

  explicit BlockSheet(BlockModel& model)
      : OutlineSheet(
            "Importer « bloc »", model, [this](const Recipe& recipe) { imported.push_back(recipe); },
            QFormLayout::FieldsStayAtSizeHint, nullptr) {
    finishForm();
    connect(this, &OutlineSheet::solidChanged, this, &BlockSheet::refresh);
    connect(this, &OutlineSheet::importingChanged, this, &BlockSheet::refresh);
    refresh();
  }
  void refresh() { showSolid("autour de l’axe", ready); }
  using OutlineSheet::note;
  using OutlineSheet::noteChange;
};

TEST(OutlineSheetTests, TheOperationChoosesTheMeasureRowAndTheNote) {
  BlockModel model;
  BlockSheet sheet(model);
  EXPECT_EQ(sheet.windowTitle(), "Importer « bloc »");
  EXPECT_TRUE(sheet.isModal());
  struct Case {
    Operation operation;
    bool showsHeight;
    QString note;
  };
  const std::vector<Case> cases = {
      {Operation::revolve, false, "autour de l’axe"},
      {Operation::extrude, true, "Le contour est extrudé selon la verticale, centré sur la pièce."},
  };
  for (const Case& c : cases) {
    sheet.operationPicker().segment(static_cast<int>(c.operation))->click();
    EXPECT_EQ(model.operation(), c.operation);
    EXPECT_EQ(sheet.showsRow(&sheet.heightRow()), c.showsHeight);
    EXPECT_EQ(sheet.showsRow(&sheet.angleRow()), !c.showsHeight);
    EXPECT_EQ(sheet.note().text(), c.note);
  }
}

TEST(OutlineSheetTests, ImportingWaitsForAnOutlineAndForTheRefusalToBeLifted) {
  BlockModel model;
  BlockSheet sheet(model);
  EXPECT_TRUE(sheet.importButton().isEnabled());
  sheet.ready = false;
  sheet.refresh();
  EXPECT_FALSE(sheet.importButton().isEnabled());
  sheet.ready = true;
  model.refuseUnbuildable();
  EXPECT_FALSE(sheet.importButton().isEnabled());
  EXPECT_TRUE(sheet.failureBadge().isVisibleTo(&sheet));
  EXPECT_EQ(sheet.failureBadge().text(), OutlineRecipe::unbuildableText());
  model.setHeight(5);
  EXPECT_TRUE(sheet.importButton().isEnabled());
  EXPECT_FALSE(sheet.failureBadge().isVisibleTo(&sheet));
}

TEST(OutlineSheetTests, AChangeDuringTheTrialBuildDropsItsRecipe) {
  BlockModel model;
  BlockSheet sheet(model);
  sheet.importButton().click();
  EXPECT_TRUE(sheet.isImporting());
  EXPECT_FALSE(sheet.importButton().isEnabled());
  model.setHeight(8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isImporting(); }, importMilliseconds));
  EXPECT_TRUE(sheet.imported.empty());

  // A change the sheet counts itself makes the trial just as stale.
  sheet.import();
  sheet.noteChange();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isImporting(); }, importMilliseconds));
  EXPECT_TRUE(sheet.imported.empty());

  sheet.import();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isImporting(); }, importMilliseconds));
  ASSERT_EQ(sheet.imported.size(), 1u);
  EXPECT_EQ(sheet.imported.front(), block(8));
}

}  // namespace zelto::outlineSheetTests
