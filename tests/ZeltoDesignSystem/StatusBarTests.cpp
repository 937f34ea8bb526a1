#include "ZeltoDesignSystem/StatusBar.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPalette>

#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::statusBarTests {

// A bar of `count` items in a window `width` wide, laid out.
struct BarWindow {
  QWidget window;
  StatusBar* bar = new StatusBar;
  std::vector<StatusBarItem*> items;

  BarWindow(int count, int width) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addStretch(1);
    for (int index = 0; index < count; ++index) {
      items.push_back(new StatusBarItem(QStringLiteral("Volume %1").arg(index), QStringLiteral("12 345,6 cm³")));
      bar->addItem(items.back());
    }
    window.resize(width, 400);
    window.show();
    settle();
  }

  void resize(int width) {
    window.resize(width, 400);
    settle();
  }

  void settle() {
    for (int round = 0; round < 3; ++round) {
      window.layout()->activate();
      QApplication::processEvents();
    }
  }
};

class StatusBarGeometryTests : public ::testing::TestWithParam<double> {};

TEST_P(StatusBarGeometryTests, ItemsShareOneRowWhenTheyFitElseOneColumn) {
  const designSystemSupport::ScopedTextScale scale(GetParam());
  {
    BarWindow wide(3, 2000);
    EXPECT_FALSE(wide.bar->isStacked());
    EXPECT_EQ(wide.bar->width(), 2000);
    EXPECT_EQ(wide.items[0]->geometry().left(), 12);
    EXPECT_EQ(wide.items[0]->geometry().top(), 4);
    for (std::size_t index = 1; index < wide.items.size(); ++index) {
      EXPECT_EQ(wide.items[index]->geometry().left() - wide.items[index - 1]->geometry().right() - 1, 16);
      EXPECT_EQ(wide.items[index]->geometry().center().y(), wide.items[0]->geometry().center().y());
    }
    EXPECT_EQ(wide.bar->height(), wide.items[0]->height() + 8);
  }
  {
    BarWindow narrow(3, 2000);
    narrow.resize(narrow.items[0]->sizeHint().width() + 40);
    EXPECT_TRUE(narrow.bar->isStacked());
    for (std::size_t index = 0; index < narrow.items.size(); ++index) {
      const QRect item = narrow.items[index]->geometry();
      EXPECT_EQ(item.left(), 12);
      EXPECT_EQ(item.size(), narrow.items[index]->sizeHint());
      EXPECT_TRUE(narrow.bar->rect().contains(item)) << index;
      if (index > 0) {
        EXPECT_EQ(item.top() - narrow.items[index - 1]->geometry().bottom() - 1, 4);
      }
    }
    EXPECT_EQ(narrow.items.back()->geometry().bottom() + 1 + 4, narrow.bar->height());
  }
}

TEST_P(StatusBarGeometryTests, OneShortItemSitsAtTheLeadingEdgeOfAFullWidthBar) {
  const designSystemSupport::ScopedTextScale scale(GetParam());
  BarWindow window(1, 700);
  EXPECT_EQ(window.bar->geometry(), QRect(0, 0, 700, window.items[0]->height() + 8));
  EXPECT_EQ(window.items[0]->geometry().topLeft(), QPoint(12, 4));
  EXPECT_EQ(window.items[0]->size(), window.items[0]->sizeHint());
}

INSTANTIATE_TEST_SUITE_P(TextScales, StatusBarGeometryTests, ::testing::Values(1.0, 1.6));

TEST(StatusBarTests, TheBarSwitchesFormAsItsWidthChanges) {
  BarWindow window(4, 2000);
  ASSERT_FALSE(window.bar->isStacked());
  const int row = window.bar->sizeHint().width();
  window.resize(row);
  EXPECT_FALSE(window.bar->isStacked());
  window.resize(row - 1);
  EXPECT_TRUE(window.bar->isStacked());
  EXPECT_EQ(window.bar->heightForWidth(row - 1), window.bar->height());
}

TEST(StatusBarTests, AFlexibleSpacePutsTheItemsAfterItAtTheTrailingEdge) {
  BarWindow window(1, 1000);
  window.bar->addFlexibleSpace(12);
  auto* summary = new StatusBarItem(QStringLiteral("Volume"), QStringLiteral("12,3 cm³"));
  window.bar->addItem(summary);
  window.settle();
  const QRect first = window.items[0]->geometry();
  ASSERT_FALSE(window.bar->isStacked());
  EXPECT_EQ(first.left(), 12);
  EXPECT_EQ(summary->size(), summary->sizeHint());
  EXPECT_EQ(summary->geometry().right() + 1 + 12, 1000);
  EXPECT_EQ(summary->geometry().center().y(), first.center().y());

  // The row needs the space at its least: 16 + 12 + 16 between the two items.
  const int row = window.bar->sizeHint().width();
  EXPECT_EQ(row, 12 + first.width() + 16 + 12 + 16 + summary->width() + 12);
  window.resize(row);
  ASSERT_FALSE(window.bar->isStacked());
  EXPECT_EQ(summary->geometry().left() - window.items[0]->geometry().right() - 1, 16 + 12 + 16);

  // Stacked, the items line up at the leading edge with the space 12 high between them.
  window.resize(row - 1);
  ASSERT_TRUE(window.bar->isStacked());
  EXPECT_EQ(summary->geometry().left(), 12);
  EXPECT_EQ(summary->geometry().top() - window.items[0]->geometry().bottom() - 1, 4 + 12 + 4);
  EXPECT_EQ(summary->geometry().bottom() + 1 + 4, window.bar->height());
}

TEST(StatusBarTests, ValuesKeepTheirWidthAsTheirDigitsChange) {
  StatusBarItem item(QStringLiteral("Triangles"), QStringLiteral("111 111"));
  item.setFont(Font::zeltoStatusValue());
  const int width = item.sizeHint().width();
  for (const char* value : {"888 888", "204 570", "999 999"}) {
    item.setValue(QString::fromLatin1(value));
    EXPECT_EQ(item.sizeHint().width(), width) << value;
  }
  EXPECT_EQ(item.value(), QStringLiteral("999 999"));
}

// The colour the badge's symbol is drawn in, from its most opaque pixel.
QRgb symbolColour(const StatusBadge& badge) {
  const QImage image = badge.symbol().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  QRgb strongest = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > qAlpha(strongest)) {
        strongest = image.pixel(x, y);
      }
    }
  }
  return strongest;
}

TEST(StatusBarTests, ABadgeShowsItsLevelsSymbolInItsColourBeforeItsText) {
  StatusBadge badge(StatusLevel::blocking, QStringLiteral("Le plateau est trop petit"));
  badge.resize(badge.sizeHint());
  badge.show();
  EXPECT_EQ(qRgb(qRed(symbolColour(badge)), qGreen(symbolColour(badge)), qBlue(symbolColour(badge))),
            SystemColor::red().rgb());
  EXPECT_LT(badge.symbol().geometry().right(), badge.findChildren<QLabel*>().back()->geometry().left());
  EXPECT_EQ(badge.symbol().height(), badge.fontMetrics().height());

  const QColor secondary = SystemColor::secondaryLabel();
  badge.setLevel(StatusLevel::info);
  EXPECT_EQ(qRgb(qRed(symbolColour(badge)), qGreen(symbolColour(badge)), qBlue(symbolColour(badge))), secondary.rgb());
  EXPECT_LE(qAlpha(symbolColour(badge)), secondary.alpha() + 1);
}

TEST(StatusBarTests, ABadgeRedrawsItsSymbolForADarkWindow) {
  StatusBadge badge(StatusLevel::warning, QStringLiteral("Paroi fine"));
  badge.show();
  const QRgb light = symbolColour(badge);
  const QPalette saved = QApplication::palette();
  QPalette dark = saved;
  dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x20));
  QApplication::setPalette(dark);
  const QRgb darkened = symbolColour(badge);
  EXPECT_EQ(qRgb(qRed(darkened), qGreen(darkened), qBlue(darkened)), SystemColor::orange().rgb());
  EXPECT_NE(darkened, light);
  QApplication::setPalette(saved);
  EXPECT_EQ(symbolColour(badge), light);
}

TEST(StatusBarTests, TheBarFollowsAChangeOfTextSizeInPlace) {
  BarWindow window(2, 2000);
  const double before = window.bar->font().pointSizeF();
  {
    const designSystemSupport::ScopedTextScale scale(1.6);
    window.settle();
    EXPECT_DOUBLE_EQ(window.bar->font().pointSizeF(), Font::zeltoStatusValue().pointSizeF());
    EXPECT_NEAR(window.bar->font().pointSizeF(), before * 1.6, 1e-6);
    EXPECT_EQ(window.items[0]->size(), window.items[0]->sizeHint());
    EXPECT_EQ(window.bar->height(), window.items[0]->height() + 8);
  }
  window.settle();
  EXPECT_DOUBLE_EQ(window.bar->font().pointSizeF(), before);
}

}  // namespace zelto::statusBarTests
