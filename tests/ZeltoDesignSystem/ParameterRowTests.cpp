#include "ZeltoDesignSystem/ParameterRow.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::parameterRowTests {

struct Form {
  QWidget window;
  ParameterRow* row;

  Form(std::optional<QString> help, std::optional<ParameterIssue> issue)
      : row(new ParameterRow(QStringLiteral("Hauteur"), help, issue, new QLineEdit,
                             InspectorRowStyle::zeltoInspectorControl())) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(row);
    layout->addStretch(1);
    window.resize(320, 400);
    window.show();
    settle();
  }

  void settle() {
    for (int round = 0; round < 3; ++round) {
      window.layout()->activate();
      QApplication::processEvents();
    }
  }
};

class ParameterRowGeometryTests : public ::testing::TestWithParam<double> {};

TEST_P(ParameterRowGeometryTests, AnIssueAddsACaptionBadgeBelowWithoutMovingTheLabel) {
  const designSystemSupport::ScopedTextScale scale(GetParam());
  Form plain(std::nullopt, std::nullopt);
  EXPECT_TRUE(plain.row->badge().isHidden());
  EXPECT_EQ(plain.row->height(), plain.row->row().height());

  Form withIssue(std::nullopt, ParameterIssue{StatusLevel::warning, QStringLiteral("Paroi plus fine que la buse")});
  const StatusBadge& badge = withIssue.row->badge();
  ASSERT_FALSE(badge.isHidden());
  EXPECT_EQ(badge.text(), QStringLiteral("Paroi plus fine que la buse"));
  EXPECT_EQ(badge.level(), StatusLevel::warning);
  EXPECT_EQ(badge.font().pointSizeF(), Font::zeltoCaption().pointSizeF());
  EXPECT_EQ(badge.geometry().top(), withIssue.row->row().geometry().bottom() + 1 + 4);
  EXPECT_EQ(withIssue.row->row().label().geometry(), plain.row->row().label().geometry());
  EXPECT_EQ(withIssue.row->height(), plain.row->height() + 4 + badge.height());

  // The owner takes the issue away: the row is as before.
  withIssue.row->setIssue(std::nullopt);
  withIssue.settle();
  EXPECT_EQ(withIssue.row->height(), plain.row->height());
}

INSTANTIATE_TEST_SUITE_P(TextScales, ParameterRowGeometryTests, ::testing::Values(1.0, 1.6));

TEST(ParameterRowTests, TheHelpIsTheRowsTooltipAndNoHelpIsNoTooltip) {
  Form helped(QStringLiteral("Hauteur totale, couvercle compris"), std::nullopt);
  EXPECT_EQ(helped.row->toolTip(), QStringLiteral("Hauteur totale, couvercle compris"));
  Form bare(std::nullopt, std::nullopt);
  EXPECT_TRUE(bare.row->toolTip().isEmpty());
  helped.row->setHelp(std::nullopt);
  EXPECT_TRUE(helped.row->toolTip().isEmpty());
}

TEST(ParameterRowTests, AChipRunsItsActionOncePerClick) {
  int runs = 0;
  SuggestionChip chip(QStringLiteral("Bac Gridfinity 2×3"), [&runs] { ++runs; });
  chip.resize(chip.sizeHint());
  chip.show();
  QTest::mouseClick(&chip, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(2, chip.height() / 2));
  EXPECT_EQ(runs, 2);
  const int textWidth = chip.fontMetrics().horizontalAdvance(chip.title());
  EXPECT_GE(chip.sizeHint().width(), textWidth + 2 * 4);
}

TEST(ParameterRowTests, AHeaderDrawsItsTitleInCapitalsAndKeepsIt) {
  PanelSectionHeader header(QStringLiteral("dimensions générales"));
  EXPECT_EQ(header.title(), QStringLiteral("dimensions générales"));
  EXPECT_EQ(header.displayedTitle(), QStringLiteral("DIMENSIONS GÉNÉRALES"));
  QFont caption = Font::zeltoCaption();
  EXPECT_EQ(header.font().pointSizeF(), caption.pointSizeF());
  EXPECT_EQ(header.font().weight(), QFont::DemiBold);
  EXPECT_EQ(header.sizeHint().width(), header.fontMetrics().horizontalAdvance(QStringLiteral("DIMENSIONS GÉNÉRALES")));
}

}  // namespace zelto::parameterRowTests
