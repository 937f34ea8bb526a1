#include "ZeltoApp/Export/SlicerHandOff.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Support/ExportSources.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoFoundation/Support/PartTitleStems.hpp"
#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto::slicerHandOffTests {

namespace fs = std::filesystem;
using testing::RecordingDesktopApplications;

TEST(SlicerHandOffTests, TheChosenSlicerMustExist) {
  const fs::path home = testApplication::homeFolder().toStdString();
  std::ofstream(home / "chosen-slicer") << "#!/bin/sh\n";
  MemoryUserDefaults defaults;
  EXPECT_FALSE(slicerApplicationURL(defaults));
  defaults.setString("slicer.application", "");
  EXPECT_FALSE(slicerApplicationURL(defaults));
  defaults.setString("slicer.application", QString::fromStdString((home / "vanished").string()));
  EXPECT_FALSE(slicerApplicationURL(defaults));
  defaults.setString("slicer.application", QString::fromStdString((home / "chosen-slicer").string()));
  EXPECT_EQ(slicerApplicationURL(defaults), home / "chosen-slicer");
  defaults.setString("slicer.application", QString::fromStdString(home.string()));
  EXPECT_EQ(slicerApplicationURL(defaults), home);
}

// A cache folder of its own for the duration of a test.
class SlicerFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    cache_ = fs::path(testApplication::homeFolder().toStdString()) /
             ("cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(cache_);
    const char* saved = std::getenv("XDG_CACHE_HOME");
    saved_ = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("XDG_CACHE_HOME", saved_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CACHE_HOME");
    }
  }

  fs::path cache_;
  std::optional<std::string> saved_;
};

TEST_F(SlicerFolder, ThePackageGoesToTheUsersOwnFolder) {
  RecordingDesktopApplications desktop;
  desktop.defaults["model/3mf"] = RecordingDesktopApplications::named("PrusaSlicer");
  const ExportSource source = testing::boxSource("a/b", testing::suggesting(90, 0));
  ASSERT_TRUE(openInSlicer(source, std::nullopt, desktop));
  const fs::path file = cache_ / "zelto/Trancher/a-b.3mf";
  EXPECT_THAT(desktop.calls, ::testing::ElementsAre("open PrusaSlicer " + file.string()));
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_GT(fs::file_size(file), 0u);
  struct stat status {};
  ASSERT_EQ(::stat((cache_ / "zelto/Trancher").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  // A chosen slicer wins; one that cannot be read as an application leaves the default.
  desktop.calls.clear();
  desktop.chosen["/opt/slicer"] = RecordingDesktopApplications::named("Chosen");
  ASSERT_TRUE(openInSlicer(source, fs::path("/opt/slicer"), desktop));
  ASSERT_TRUE(openInSlicer(source, fs::path("/opt/other"), desktop));
  EXPECT_THAT(desktop.calls,
              ::testing::ElementsAre("open Chosen " + file.string(), "open PrusaSlicer " + file.string()));
}

TEST_F(SlicerFolder, WithoutAnApplicationTheFileStays) {
  RecordingDesktopApplications desktop;
  EXPECT_FALSE(openInSlicer(testing::boxSource("Bac"), std::nullopt, desktop));
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_TRUE(fs::is_regular_file(cache_ / "zelto/Trancher/Bac.3mf"));
}

// The package is named as every way out names the part.
TEST_F(SlicerFolder, PackagesFollowTheRuleOfEveryPartName) {
  RecordingDesktopApplications desktop;
  std::set<std::string> expected;
  for (const testing::PartTitleStem& row : testing::partTitleStems()) {
    EXPECT_FALSE(openInSlicer(testing::boxSource(row.title), std::nullopt, desktop)) << row.title;
    expected.insert(row.stem + ".3mf");
  }
  std::set<std::string> written;
  for (const fs::directory_entry& entry : fs::directory_iterator(cache_ / "zelto/Trancher")) {
    written.insert(entry.path().filename());
  }
  EXPECT_EQ(written, expected);
}

TEST_F(SlicerFolder, AFolderThatIsNotTheUsersIsRefused) {
  RecordingDesktopApplications desktop;
  desktop.defaults["model/3mf"] = RecordingDesktopApplications::named("PrusaSlicer");
  const fs::path elsewhere = cache_ / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(cache_ / "zelto");
  fs::create_directory_symlink(elsewhere, cache_ / "zelto/Trancher");
  try {
    openInSlicer(testing::boxSource("Bac"), std::nullopt, desktop);
    ADD_FAILURE() << "a linked folder was written into";
  } catch (const SlicerFolderError& error) {
    EXPECT_STREQ(error.what(), "Impossible de préparer le dossier « Trancher ».");
  }
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_TRUE(desktop.calls.empty());

  fs::remove(cache_ / "zelto/Trancher");
  std::ofstream(cache_ / "zelto/Trancher") << "a file";
  EXPECT_THROW(openInSlicer(testing::boxSource("Bac"), std::nullopt, desktop), SlicerFolderError);
  EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(SlicerFolder, AFailedExportWritesNothing) {
  RecordingDesktopApplications desktop;
  desktop.defaults["model/3mf"] = RecordingDesktopApplications::named("PrusaSlicer");
  ExportSource source = testing::boxSource("Ouvert", testing::suggesting(90, 0));
  source.mesh.triangles.pop_back();  // an open mesh cannot be turned
  EXPECT_THROW(openInSlicer(source, std::nullopt, desktop), GeometryError);
  EXPECT_FALSE(fs::exists(cache_ / "zelto/Trancher/Ouvert.3mf"));
  EXPECT_TRUE(desktop.calls.empty());
}

}  // namespace zelto::slicerHandOffTests
