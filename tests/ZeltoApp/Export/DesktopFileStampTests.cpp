#include "ZeltoApp/Export/DesktopFileStamp.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "QtSupport/TestApplication.hpp"

namespace zelto::desktopFileStampTests {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// File times move in clock ticks: waiting this long puts a change in a later tick than the state
// noted before it.
constexpr auto laterTick = 30ms;

fs::path freshFolder(const std::string& name) {
  const fs::path folder = fs::path(testApplication::homeFolder().toStdString()) / ("stamp-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder / "entries");
  return folder;
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(DesktopFileStamp, EveryChangeOfWhatWasNotedMakesItStale) {
  struct Row {
    const char* what;
    std::function<void(const fs::path&)> change;
  };
  const std::vector<Row> rows{
      {"rewritten in place, same length", [](const fs::path& root) { write(root / "list", "b=2\n"); }},
      {"grown", [](const fs::path& root) { std::ofstream(root / "list", std::ios::app) << "c=3\n"; }},
      {"removed", [](const fs::path& root) { fs::remove(root / "list"); }},
      {"replaced through a rename",
       [](const fs::path& root) {
         write(root / "list.new", "a=1\n");
         fs::rename(root / "list.new", root / "list");
       }},
      {"made unreadable",
       [](const fs::path& root) { fs::permissions(root / "list", fs::perms::owner_read, fs::perm_options::remove); }},
      {"created where nothing was", [](const fs::path& root) { write(root / "absent", "x\n"); }},
      {"an entry added to a folder", [](const fs::path& root) { write(root / "entries/new.desktop", "x\n"); }},
      {"an entry renamed in a folder",
       [](const fs::path& root) { fs::rename(root / "entries/one.desktop", root / "entries/two.desktop"); }},
  };
  std::vector<fs::path> roots;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    roots.push_back(freshFolder("change-" + std::to_string(index)));
    write(roots.back() / "list", "a=1\n");
    write(roots.back() / "entries/one.desktop", "[Desktop Entry]\n");
  }
  std::this_thread::sleep_for(laterTick);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const fs::path& root = roots[index];
    DesktopFileStamp stamp(0ms);
    stamp.note(root / "list");
    stamp.note(root / "absent");
    stamp.note(root / "entries");
    EXPECT_TRUE(stamp.isCurrent()) << rows[index].what;
    rows[index].change(root);
    EXPECT_FALSE(stamp.isCurrent()) << rows[index].what;
  }
}

TEST(DesktopFileStamp, AFileChangedWithinTheMarginIsNotTrusted) {
  const fs::path root = freshFolder("margin");
  write(root / "list", "a=1\n");
  DesktopFileStamp fresh;
  fresh.note(root / "list");
  EXPECT_FALSE(fresh.isCurrent());
  // A path noted twice keeps its first state.
  std::this_thread::sleep_for(laterTick);
  DesktopFileStamp settled(0ms);
  settled.note(root / "list");
  write(root / "list", "b=2\n");
  settled.note(root / "list");
  EXPECT_EQ(settled.size(), 1u);
  EXPECT_FALSE(settled.isCurrent());
}

}  // namespace zelto::desktopFileStampTests
