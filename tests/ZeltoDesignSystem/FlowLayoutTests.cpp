#include "ZeltoDesignSystem/FlowLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QApplication>
#include <QLabel>

namespace zelto::flowLayoutTests {

struct FlowCase {
  const char* name;
  std::vector<QSizeF> sizes;
  double spacing;
  std::optional<double> offeredWidth;
  QSizeF expectedSize;
  std::vector<std::vector<std::size_t>> expectedRows;
  // Top-left corners when placed in bounds at (10, 20) of the offered width (or the reported width).
  std::vector<QPointF> expectedCorners;
};

std::vector<FlowCase> cases() {
  return {
      {"no children, a width", {}, 8, 100, {100, 0}, {}, {}},
      {"no children, no width", {}, 8, std::nullopt, {0, 0}, {}, {}},
      {"exactly full row", {{40, 10}, {50, 10}}, 10, 100, {100, 10}, {{0, 1}}, {{10, 20}, {60, 20}}},
      {"one pixel short", {{40, 10}, {50, 10}}, 10, 99, {99, 30}, {{0}, {1}}, {{39.5, 20}, {34.5, 40}}},
      {"heights centred in a row", {{20, 10}, {20, 30}}, 4, 100, {100, 30}, {{0, 1}}, {{38, 30}, {62, 20}}},
      {"zero width", {{20, 10}, {30, 12}, {10, 5}}, 3, 0, {0, 33}, {{0}, {1}, {2}}, {{0, 20}, {-5, 33}, {5, 48}}},
      {"no width: one row",
       {{20, 10}, {30, 12}, {10, 5}},
       3,
       std::nullopt,
       {66, 12},
       {{0, 1, 2}},
       {{10, 21}, {33, 20}, {66, 23.5}}},
      {"rows centred in the width",
       {{100, 20}, {100, 20}, {150, 20}},
       0,
       300,
       {300, 40},
       {{0, 1}, {2}},
       {{60, 20}, {160, 20}, {85, 40}}},
      {"three rows, spacing 8",
       {{90, 20}, {90, 30}, {90, 20}},
       8,
       100,
       {100, 86},
       {{0}, {1}, {2}},
       {{15, 20}, {15, 48}, {15, 86}}},
      {"an over-wide child overhangs", {{140, 10}}, 5, 100, {100, 10}, {{0}}, {{-10, 20}}},
  };
}

class FlowLayoutCaseTests : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayoutCaseTests, RowsSizeAndPlacement) {
  const FlowCase& flow = GetParam();
  const std::vector<FlowRow> rows =
      breakRows(flow.sizes, flow.offeredWidth.value_or(std::numeric_limits<double>::infinity()), flow.spacing);
  ASSERT_EQ(rows.size(), flow.expectedRows.size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    EXPECT_EQ(rows[index].indices, flow.expectedRows[index]) << "row " << index;
  }
  EXPECT_EQ(flowSize(flow.sizes, flow.offeredWidth, flow.spacing), flow.expectedSize);
  const QRectF bounds(10, 20, flow.expectedSize.width(), flow.expectedSize.height());
  const std::vector<QPointF> corners = flowPlacement(flow.sizes, bounds, flow.spacing);
  ASSERT_EQ(corners.size(), flow.expectedCorners.size());
  for (std::size_t index = 0; index < corners.size(); ++index) {
    EXPECT_EQ(corners[index], flow.expectedCorners[index]) << "child " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowLayoutCaseTests, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<FlowCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

TEST(FlowLayoutTests, ARowWidthAddsTheSpacingBetweenNeighboursOnly) {
  const std::vector<QSizeF> sizes{{20, 5}, {30, 7}, {40, 6}};
  const std::vector<FlowRow> rows = breakRows(sizes, 1000, 6);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].width, 20 + 6 + 30 + 6 + 40);
  EXPECT_EQ(rows[0].height, 7);
}

TEST(FlowLayoutTests, TheLayoutPlacesItsWidgetsInCentredRows) {
  QWidget container;
  auto* layout = new FlowLayout(8, &container);
  std::vector<QLabel*> chips;
  for (const char* title : {"Bac", "Plateau de base", "Crochet mural", "Entretoise", "Engrenage droit"}) {
    chips.push_back(new QLabel(QString::fromUtf8(title)));
    layout->addWidget(chips.back());
  }
  const int width = 200;
  container.resize(width, layout->heightForWidth(width));
  container.show();
  layout->activate();
  QApplication::processEvents();

  std::vector<QSizeF> sizes;
  for (QLabel* chip : chips) {
    sizes.emplace_back(chip->sizeHint());
  }
  const std::vector<QPointF> corners = flowPlacement(sizes, QRectF(0, 0, width, container.height()), 8);
  for (std::size_t index = 0; index < chips.size(); ++index) {
    EXPECT_EQ(chips[index]->pos(), QPoint(static_cast<int>(std::floor(corners[index].x())),
                                          static_cast<int>(std::floor(corners[index].y()))));
    EXPECT_EQ(chips[index]->size(), chips[index]->sizeHint());
    EXPECT_TRUE(container.rect().contains(chips[index]->geometry())) << index;
  }
  EXPECT_GT(layout->heightForWidth(width), layout->sizeHint().height());
  EXPECT_EQ(layout->sizeHint().height(), static_cast<int>(std::ceil(flowSize(sizes, std::nullopt, 8).height())));
}

}  // namespace zelto::flowLayoutTests
