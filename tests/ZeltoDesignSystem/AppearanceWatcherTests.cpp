#include "ZeltoDesignSystem/AppearanceWatcher.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>

#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::appearanceWatcherTests {

TEST(AppearanceWatcherTests, TellsOfApplicationFontAndPaletteChanges) {
  AppearanceWatcher& watcher = AppearanceWatcher::instance();
  EXPECT_EQ(&watcher, &AppearanceWatcher::instance());
  QSignalSpy fonts(&watcher, &AppearanceWatcher::fontsChanged);
  QSignalSpy colors(&watcher, &AppearanceWatcher::colorsChanged);
  {
    const designSystemSupport::ScopedTextScale scale(1.2);
    EXPECT_EQ(fonts.count(), 1);
  }
  EXPECT_EQ(fonts.count(), 2);
  EXPECT_EQ(colors.count(), 0);

  const QPalette saved = QApplication::palette();
  QPalette dark = saved;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  QApplication::setPalette(dark);
  EXPECT_EQ(colors.count(), 1);
  QApplication::setPalette(saved);
  EXPECT_EQ(colors.count(), 2);
}

TEST(AppearanceWatcherTests, AComponentWithAFontRoleOfItsOwnFollowsTheTextSize) {
  // The header's font is set on it, not inherited: only the watcher reaches it.
  PanelSectionHeader header(QStringLiteral("Impression"));
  const double before = header.font().pointSizeF();
  {
    const designSystemSupport::ScopedTextScale scale(1.5);
    EXPECT_NEAR(header.font().pointSizeF(), before * 1.5, 1e-6);
    EXPECT_EQ(header.font().weight(), QFont::DemiBold);
  }
  EXPECT_DOUBLE_EQ(header.font().pointSizeF(), before);
}

}  // namespace zelto::appearanceWatcherTests
