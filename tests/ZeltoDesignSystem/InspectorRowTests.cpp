#include "ZeltoDesignSystem/InspectorRow.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>

#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"
#include "ZeltoDesignSystem/TextScale.hpp"

namespace zelto::inspectorRowTests {

using designSystemSupport::ScopedTextScale;

// A panel `width` wide holding the row, laid out.
struct Panel {
  QWidget window;

  Panel(QWidget* row, int width) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row);
    layout->addStretch(1);
    window.resize(width, 600);
    window.show();
    layout->activate();
    QApplication::processEvents();
  }
};

class InspectorRowGeometryTests : public ::testing::TestWithParam<double> {};

TEST_P(InspectorRowGeometryTests, AControlTakesItsScaledWidthAtTheTrailingEdge) {
  const ScopedTextScale scale(GetParam());
  auto* field = new QLineEdit;
  auto* row = new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), QStringLiteral("Hauteur"), field);
  const Panel panel(row, 320);
  const int width = static_cast<int>(std::lround(120 * GetParam()));
  const QRect label = row->label().geometry();
  if (GetParam() < 1.6) {
    EXPECT_EQ(field->geometry(), QRect(320 - width, field->y(), width, field->height()));
    EXPECT_EQ(label.left(), 0);
    EXPECT_EQ(label.right() + 1 + 8, 320 - width);
    EXPECT_EQ(label.center().y(), field->geometry().center().y());
  } else {
    // Stacked: the label above, the control across the whole row.
    EXPECT_EQ(label, QRect(0, 0, 320, label.height()));
    EXPECT_EQ(field->geometry(), QRect(0, label.bottom() + 1 + 4, 320, field->height()));
  }
  EXPECT_EQ(row->height(), std::max(label.bottom(), field->geometry().bottom()) + 1);
}

TEST_P(InspectorRowGeometryTests, AFixedControlSitsAtTheTrailingEdgeOfItsColumn) {
  const ScopedTextScale scale(GetParam());
  auto* box = new QCheckBox;
  auto* row = new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), QStringLiteral("Couvercle"), box);
  const Panel panel(row, 320);
  EXPECT_EQ(box->geometry().right() + 1, 320);
  EXPECT_EQ(box->width(), box->sizeHint().width());
}

TEST_P(InspectorRowGeometryTests, AValueKeepsItsWidthAndALongLabelWraps) {
  const ScopedTextScale scale(GetParam());
  auto* row = new InspectorRow(QStringLiteral("Volume de matière estimé pour la pièce entière avec ses supports"),
                               QStringLiteral("12 345,6 cm³"));
  const Panel panel(row, 240);
  QWidget* value = row->content();
  EXPECT_EQ(value->width(), value->sizeHint().width());
  EXPECT_EQ(value->geometry().right() + 1, 240);
  const int line = row->label().fontMetrics().height();
  EXPECT_GT(row->label().height(), 2 * line);
  EXPECT_EQ(row->label().height(), row->label().heightForWidth(row->label().width()));
  EXPECT_EQ(row->height(), row->heightForWidth(240));
  EXPECT_GE(row->height(), row->label().geometry().bottom() + 1);
  EXPECT_EQ(value->font().pointSizeF(), Font::zeltoInspectorValue().pointSizeF());
  EXPECT_EQ(static_cast<QLabel*>(value)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_P(InspectorRowGeometryTests, AWideControlLeavesTheLabelItsIdealWidth) {
  const ScopedTextScale scale(GetParam());
  auto* field = new QLineEdit;
  auto* row = new InspectorRow(InspectorRowStyle::zeltoInspectorWideControl(), QStringLiteral("Nom"), field);
  const Panel panel(row, 320);
  const int ideal = row->label().fontMetrics().horizontalAdvance(QStringLiteral("Nom"));
  if (GetParam() < 1.6) {
    EXPECT_GE(row->label().width(), ideal);
    EXPECT_LE(row->label().width(), ideal + 2);
    EXPECT_EQ(field->geometry().left(), row->label().geometry().right() + 1 + 8);
  }
  EXPECT_EQ(field->geometry().right() + 1, 320);
  EXPECT_GT(field->width(), 320 - ideal - 12);
}

INSTANTIATE_TEST_SUITE_P(TextScales, InspectorRowGeometryTests, ::testing::Values(1.0, 1.6));

TEST(InspectorRowTests, TheLargestStandardSizeKeepsARowHorizontal) {
  const ScopedTextScale scale(1.35);
  auto* field = new QLineEdit;
  auto* row = new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), QStringLiteral("Largeur"), field);
  const Panel panel(row, 400);
  EXPECT_EQ(field->width(), 162);
  EXPECT_EQ(field->geometry().right() + 1, 400);
  EXPECT_LT(row->label().geometry().right(), field->geometry().left());
}

TEST(InspectorRowTests, ARowFollowsAChangeOfTextSizeInPlace) {
  auto* field = new QLineEdit;
  auto* row = new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), QStringLiteral("Largeur"), field);
  const Panel panel(row, 400);
  EXPECT_EQ(field->width(), 120);
  {
    const ScopedTextScale scale(1.2);
    QApplication::processEvents();
    EXPECT_EQ(field->width(), 144);
  }
  QApplication::processEvents();
  EXPECT_EQ(field->width(), 120);
}

class UnitFieldTests : public ::testing::TestWithParam<double> {};

TEST_P(UnitFieldTests, FieldAndUnitLineUpAtTheirScaledWidths) {
  const ScopedTextScale scale(GetParam());
  const int fieldWidth = TextScale::scaled(72);
  const int unitWidth = TextScale::scaled(22);
  auto* shortSpin = new QDoubleSpinBox;
  auto* shortUnit = new UnitField(QStringLiteral("mm"), shortSpin);
  auto* longSpin = new QDoubleSpinBox;
  auto* longUnit = new UnitField(QStringLiteral("mm/s²"), longSpin);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(shortUnit, 0, Qt::AlignLeft);
  layout->addWidget(longUnit, 0, Qt::AlignLeft);
  window.show();
  layout->activate();
  for (UnitField* unitField : {shortUnit, longUnit}) {
    const QRect field = unitField->field()->geometry();
    const QRect unit = unitField->accessory()->geometry();
    EXPECT_EQ(field.width(), fieldWidth);
    EXPECT_GE(unit.width(), unitWidth);
    EXPECT_EQ(unit.left() - field.right() - 1, 4);
    // Centred on each other, to the rounding of an odd height.
    EXPECT_LE(std::abs(unit.center().y() - field.center().y()), 1);
  }
  EXPECT_EQ(shortUnit->accessory()->width(), std::max(unitWidth, shortUnit->accessory()->sizeHint().width()));
  EXPECT_GT(longUnit->accessory()->width(), shortUnit->accessory()->width());
  EXPECT_EQ(static_cast<QDoubleSpinBox*>(longUnit->field())->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

INSTANTIATE_TEST_SUITE_P(TextScales, UnitFieldTests, ::testing::Values(1.0, 1.6));

TEST(UnitFieldTests, AUnitFieldInAControlRowSitsAtTheTrailingEdge) {
  auto* unitField = new UnitField(QStringLiteral("mm"), new QDoubleSpinBox);
  auto* row = new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), QStringLiteral("Épaisseur"), unitField);
  const Panel panel(row, 320);
  EXPECT_EQ(unitField->width(), unitField->sizeHint().width());
  EXPECT_EQ(unitField->geometry().right() + 1, 320);
  EXPECT_EQ(unitField->field()->width(), 72);
}

}  // namespace zelto::inspectorRowTests
