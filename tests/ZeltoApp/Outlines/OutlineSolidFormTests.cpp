#include "ZeltoApp/Outlines/OutlineSolidForm.hpp"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ZeltoApp/Outlines/ImportValueRow.hpp"
#include "ZeltoApp/Outlines/OutlineSolidModel.hpp"
#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoApp/Support/OutlineFixtures.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::outlineSolidFormTests {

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
struct Sheet {
  BlockModel model;
  QDialog dialog;
  QFormLayout* form = new QFormLayout();
  std::vector<Recipe> imported;
  bool ready = true;
  OutlineSolidForm* solid = new OutlineSolidForm(dialog, "Importer « bloc »", model,
                                                 [this](const Recipe& recipe) { imported.push_back(recipe); });

  Sheet() {
    solid->addRows(*form);
    solid->column().addLayout(form);
    solid->addFooter();
    QObject::connect(solid, &OutlineSolidForm::changed, &dialog, [this] { show(); });
    QObject::connect(solid, &OutlineSolidForm::importingChanged, &dialog, [this] { show(); });
    show();
  }
  void show() { solid->show(*form, "autour de l’axe", ready); }
};

TEST(OutlineSolidFormTests, TheOperationChoosesTheMeasureRowAndTheNote) {
  Sheet sheet;
  EXPECT_EQ(sheet.dialog.windowTitle(), "Importer « bloc »");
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
    sheet.solid->operationPicker().segment(static_cast<int>(c.operation))->click();
    EXPECT_EQ(sheet.model.operation(), c.operation);
    EXPECT_EQ(sheet.form->isRowVisible(&sheet.solid->heightRow()), c.showsHeight);
    EXPECT_EQ(sheet.form->isRowVisible(&sheet.solid->angleRow()), !c.showsHeight);
    EXPECT_EQ(sheet.solid->note().text(), c.note);
  }
}

TEST(OutlineSolidFormTests, ImportingWaitsForAnOutlineAndForTheRefusalToBeLifted) {
  Sheet sheet;
  EXPECT_TRUE(sheet.solid->importButton().isEnabled());
  sheet.ready = false;
  sheet.show();
  EXPECT_FALSE(sheet.solid->importButton().isEnabled());
  sheet.ready = true;
  sheet.model.refuseUnbuildable();
  EXPECT_FALSE(sheet.solid->importButton().isEnabled());
  EXPECT_TRUE(sheet.solid->failureBadge().isVisibleTo(&sheet.dialog));
  EXPECT_EQ(sheet.solid->failureBadge().text(), OutlineRecipe::unbuildableText());
  sheet.model.setHeight(5);
  EXPECT_TRUE(sheet.solid->importButton().isEnabled());
  EXPECT_FALSE(sheet.solid->failureBadge().isVisibleTo(&sheet.dialog));
}

TEST(OutlineSolidFormTests, AChangeDuringTheTrialBuildDropsItsRecipe) {
  Sheet sheet;
  sheet.solid->importButton().click();
  EXPECT_TRUE(sheet.solid->isImporting());
  EXPECT_FALSE(sheet.solid->importButton().isEnabled());
  sheet.model.setHeight(8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.solid->isImporting(); }, importMilliseconds));
  EXPECT_TRUE(sheet.imported.empty());

  // A change the sheet counts itself makes the trial just as stale.
  sheet.solid->import();
  sheet.solid->noteChange();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.solid->isImporting(); }, importMilliseconds));
  EXPECT_TRUE(sheet.imported.empty());

  sheet.solid->import();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.solid->isImporting(); }, importMilliseconds));
  ASSERT_EQ(sheet.imported.size(), 1u);
  EXPECT_EQ(sheet.imported.front(), block(8));
}

}  // namespace zelto::outlineSolidFormTests
