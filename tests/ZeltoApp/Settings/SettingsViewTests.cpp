#include <gtest/gtest.h>

#include <QMargins>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/AboutView.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Settings/GeneralSettings.hpp"
#include "ZeltoApp/Settings/IntegrationSettings.hpp"
#include "ZeltoApp/Settings/IntelligenceSettings.hpp"
#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoApp/Settings/SettingsView.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto::settingsViewTests {

struct Window {
  MemoryUserDefaults defaults;
  InMemorySecretStore secrets;
  testing::RecordingDesktopApplications desktop;
  PrintProfileStore store{defaults};
  EngineSettings engines{defaults, secrets, [](const EngineConfiguration&) { return nullptr; }};
  SettingsView view{store, engines, desktop};
};

TEST(SettingsView, HoldsFiveTabsInOrder) {
  Window window;
  const QTabWidget& tabs = window.view.tabs();
  EXPECT_EQ(window.view.windowTitle(), "Réglages");
  const QStringList titles{"Général", "Impression", "Intelligence", "Intégrations", "À propos"};
  ASSERT_EQ(tabs.count(), titles.size());
  for (int index = 0; index < tabs.count(); ++index) {
    EXPECT_EQ(tabs.tabText(index), titles[index]);
    EXPECT_FALSE(tabs.tabIcon(index).isNull());
  }
  for (const char* symbol : {"gearshape", "printer", "sparkle", "puzzlepiece.extension", "info.circle"}) {
    EXPECT_TRUE(SymbolIcon::hasGlyph(symbol)) << symbol;
  }
  EXPECT_EQ(tabs.widget(0), &window.view.generalTab());
  EXPECT_EQ(tabs.widget(1), &window.view.printTab());
  EXPECT_EQ(tabs.widget(2), &window.view.intelligenceTab());
  EXPECT_EQ(tabs.widget(3), &window.view.integrationsTab());
  EXPECT_TRUE(tabs.widget(4)->isAncestorOf(&window.view.aboutTab()));
}

TEST(SettingsView, ItsTabViewStaysSixHundredFortyWideAndItFitsEachTabsHeight) {
  Window window;
  window.view.show();
  QList<int> heights;
  for (int index = 0; index < window.view.tabs().count(); ++index) {
    QTest::mouseClick(window.view.tabs().tabBar(), Qt::LeftButton, {},
                      window.view.tabs().tabBar()->tabRect(index).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(window.view.tabs().currentIndex(), index);
    // The tab view itself is 640 wide; the scene's margins lie around it.
    EXPECT_EQ(window.view.tabs().width(), 640) << index;
    const QRect tabs = window.view.tabs().geometry();
    const QMargins margins(tabs.left(), tabs.top(), window.view.width() - 1 - tabs.right(),
                           window.view.height() - 1 - tabs.bottom());
    EXPECT_EQ(margins, QMargins(20, 20, 20, 20)) << index;
    EXPECT_EQ(window.view.grab().width(), 680) << index;
    heights << window.view.height();
  }
  // The General tab is far shorter than the Intelligence tab; the window follows.
  EXPECT_LT(heights[0], heights[2]);
}

TEST(SettingsView, TheAboutPageIsStretchedToTheTabsWidth) {
  Window window;
  window.view.show();
  window.view.tabs().setCurrentIndex(4);
  QCoreApplication::processEvents();
  EXPECT_GT(window.view.aboutTab().width(), 500);
}

}  // namespace zelto::settingsViewTests
