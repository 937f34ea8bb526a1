#include "ZeltoDesignSystem/FloatingToolbar.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::floatingToolbarTests {

// A toolbar of `count` push buttons and one menu button, `width` wide.
struct Toolbar {
  FloatingToolbar toolbar;
  std::vector<QAbstractButton*> buttons;

  Toolbar(int count, int width) {
    for (int index = 0; index < count; ++index) {
      buttons.push_back(
          new ToolbarIconButton(QStringLiteral("Outil %1").arg(index), "folder", std::nullopt, false, [] {}));
      toolbar.addItem(buttons.back());
    }
    buttons.push_back(new ToolbarMenuButton(QStringLiteral("Vues"), "cube.transparent", false,
                                            [](QMenu& menu) { menu.addAction(QStringLiteral("Dessus")); }));
    toolbar.addItem(buttons.back());
    toolbar.resize(width, toolbar.sizeHint().height());
    toolbar.show();
    QApplication::processEvents();
  }
};

class FloatingToolbarGeometryTests : public ::testing::TestWithParam<double> {};

TEST_P(FloatingToolbarGeometryTests, AToolbarThatFitsIsOneCapsule) {
  const designSystemSupport::ScopedTextScale scale(GetParam());
  Toolbar fitting(4, 600);
  EXPECT_FALSE(fitting.toolbar.isScrolling());
  EXPECT_FALSE(fitting.toolbar.scrollArea().isVisible());
  EXPECT_EQ(fitting.toolbar.bar().parentWidget(), &fitting.toolbar);
  const QRect capsule = fitting.toolbar.bar().geometry();
  EXPECT_EQ(capsule.center().x(), fitting.toolbar.rect().center().x());
  // Insets 8 and 4 around items 4 apart.
  const QRect first = fitting.buttons.front()->geometry();
  EXPECT_EQ(first.topLeft(), QPoint(8, 4));
  for (std::size_t index = 1; index < fitting.buttons.size(); ++index) {
    EXPECT_EQ(fitting.buttons[index]->x() - fitting.buttons[index - 1]->geometry().right() - 1, 4);
  }
  EXPECT_EQ(capsule.width(), 5 * 28 + 4 * 4 + 16);
  for (QAbstractButton* button : fitting.buttons) {
    EXPECT_GE(button->width(), 28);
    EXPECT_GE(button->height(), 28);
  }
}

TEST_P(FloatingToolbarGeometryTests, ATooNarrowToolbarScrollsInsideACapsuleInsetFromItsSides) {
  const designSystemSupport::ScopedTextScale scale(GetParam());
  Toolbar narrow(12, 200);
  ASSERT_TRUE(narrow.toolbar.isScrolling());
  const QScrollArea& scroll = narrow.toolbar.scrollArea();
  EXPECT_TRUE(scroll.isVisible());
  EXPECT_EQ(scroll.widget(), &narrow.toolbar.bar());
  EXPECT_EQ(scroll.geometry().left(), 12);
  EXPECT_EQ(scroll.geometry().right() + 1, 200 - 12);
  EXPECT_EQ(scroll.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(scroll.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(scroll.horizontalScrollBar()->isVisible());
  // The bar keeps its natural size and scrolls.
  EXPECT_EQ(narrow.toolbar.bar().size(), narrow.toolbar.bar().sizeHint());
  EXPECT_GT(scroll.horizontalScrollBar()->maximum(), 0);

  // Widened again, it is one capsule once more.
  narrow.toolbar.resize(2000, narrow.toolbar.height());
  QApplication::processEvents();
  EXPECT_FALSE(narrow.toolbar.isScrolling());
  EXPECT_FALSE(scroll.isVisible());
  EXPECT_EQ(narrow.toolbar.bar().parentWidget(), &narrow.toolbar);
  EXPECT_TRUE(narrow.toolbar.bar().isVisible());
}

INSTANTIATE_TEST_SUITE_P(TextScales, FloatingToolbarGeometryTests, ::testing::Values(1.0, 1.6));

TEST(FloatingToolbarTests, ButtonsAnswerClicksAcrossTheirWholeSquare) {
  int runs = 0;
  ToolbarIconButton button(QStringLiteral("Mesurer"), "ruler", std::nullopt, false, [&runs] { ++runs; });
  button.show();
  ASSERT_EQ(button.size(), QSize(28, 28));
  for (const QPoint corner : {QPoint(0, 0), QPoint(27, 0), QPoint(0, 27), QPoint(27, 27), QPoint(14, 14)}) {
    QTest::mouseClick(&button, Qt::LeftButton, {}, corner);
  }
  EXPECT_EQ(runs, 5);
  EXPECT_EQ(button.toolTip(), QStringLiteral("Mesurer"));
}

TEST(FloatingToolbarTests, ABusyPushButtonSpinsAndCannotBeClicked) {
  int runs = 0;
  ToolbarIconButton button(QStringLiteral("Exporter"), "square.and.arrow.up", std::nullopt, false, [&runs] { ++runs; });
  button.show();
  const QImage idle = button.grab().toImage();
  button.setBusy(true);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_NE(button.grab().toImage(), idle);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(button.toolTip(), QStringLiteral("Exporter"));
  button.setBusy(false);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(button.grab().toImage(), idle);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
}

TEST(FloatingToolbarTests, AToggleRunsItsActionAndChangesLookOnlyWhenItsOwnerSaysSo) {
  bool state = false;
  int runs = 0;
  ToolbarIconButton toggle(QStringLiteral("Coupe"), SymbolName::fromData("square.split.2x2"), state, false,
                           [&] { ++runs; });
  toggle.show();
  const QImage off = toggle.grab().toImage();
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(toggle.isOn(), std::optional<bool>(false));
  EXPECT_FALSE(toggle.isChecked());
  EXPECT_EQ(toggle.grab().toImage(), off);

  toggle.setOn(true);
  const QImage on = toggle.grab().toImage();
  EXPECT_NE(on, off);

  // Busy, it spins and can still be flipped.
  toggle.setBusy(true);
  EXPECT_TRUE(toggle.isEnabled());
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(toggle.isOn(), std::optional<bool>(true));
}

TEST(FloatingToolbarTests, TheMenuButtonShowsOnlyItsSymbol) {
  ToolbarMenuButton menu(QStringLiteral("Vues"), "cube.transparent", false, [](QMenu& items) {
    items.addAction(QStringLiteral("Dessus"));
    items.addAction(QStringLiteral("Face"));
  });
  ToolbarIconButton plain(QStringLiteral("Vues"), "cube.transparent", std::nullopt, false, [] {});
  menu.show();
  plain.show();
  EXPECT_EQ(menu.size(), QSize(28, 28));
  EXPECT_EQ(menu.menu().actions().size(), 2);
  // No disclosure indicator: drawn exactly as the push button of the same symbol.
  EXPECT_EQ(menu.grab().toImage(), plain.grab().toImage());
  EXPECT_EQ(menu.toolTip(), QStringLiteral("Vues"));
  menu.setBusy(true);
  EXPECT_TRUE(menu.isEnabled());
}

}  // namespace zelto::floatingToolbarTests
