#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/AppIdentity.hpp"

namespace zelto::appIdentityTests {

TEST(AppIdentityTests, SettingsAndDataLiveInTheApplicationsFoldersOfTheHome) {
  const QString home = testApplication::homeFolder();
  AppIdentity::apply();
  EXPECT_EQ(QCoreApplication::applicationName(), "zelto");
  EXPECT_EQ(AppIdentity::settingsFilePath(), home + "/.config/zelto/zelto.conf");
  EXPECT_EQ(AppIdentity::dataFolder(), home + "/.local/share/zelto");
  EXPECT_TRUE(QDir(home + "/.local/share/zelto").exists());

  AppIdentity::makeSettings()->setValue("display.unit", "inches");
  EXPECT_TRUE(QFile::exists(home + "/.config/zelto/zelto.conf"));
}

}  // namespace zelto::appIdentityTests
