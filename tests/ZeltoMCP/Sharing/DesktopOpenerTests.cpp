#include "ZeltoMCP/Sharing/DesktopOpener.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ZeltoMCP/Support/DesktopStubs.hpp"
#include "ZeltoMCP/Support/ScopedVariable.hpp"
#include "ZeltoFoundation/Support/TemporaryFolder.hpp"

namespace zelto {
namespace desktopOpenerTests {

using testing::ScopedVariable;

TEST(DesktopOpenerTests, OnlyZeltoIsAskedToOpenAndOnlyInAGraphicalSession) {
  const testing::TemporaryFolder folder;
  const std::filesystem::path recorded = folder.path() / "arguments";
  const std::string path = folder.path().string() + ":" + std::getenv("PATH");
  const ScopedVariable searchPath("PATH", path);
  const std::filesystem::path document = folder.path() / "Inbox/Bac 3-2.zelto";
  const struct {
    const char* display;
    const char* wayland;
    const char* handler;
    int status;
    bool asked;
    bool opened;
  } cases[] = {
      {":0", nullptr, "io.zelto.Zelto.desktop", 0, true, true},
      {nullptr, "wayland-0", "io.zelto.Zelto.desktop", 0, true, true},
      {":0", nullptr, "io.zelto.Zelto.desktop", 4, true, false},         // xdg-open refused it
      {":0", nullptr, "org.gnome.TextEditor.desktop", 0, false, false},  // the JSON would open as text
      {":0", nullptr, "", 0, false, false},                              // no handler at all
      {nullptr, nullptr, "io.zelto.Zelto.desktop", 0, false, false},
      {"", "", "io.zelto.Zelto.desktop", 0, false, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(recorded);
    testing::writeDesktopStubs(folder.path(), c.handler, c.status, recorded);
    const ScopedVariable display("DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt);
    const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland ? std::optional<std::string>(c.wayland) : std::nullopt);
    EXPECT_EQ(DesktopOpener::open(document), c.opened) << c.handler << " " << c.status;
    EXPECT_EQ(std::filesystem::exists(recorded), c.asked) << c.handler;
    if (c.asked) {
      EXPECT_EQ(testing::contents(recorded), document.string() + "\n") << "one argument, the path, unquoted";
    }
  }
}

TEST(DesktopOpenerTests, RelativePathsAreMadeAbsolute) {
  const testing::TemporaryFolder folder;
  const std::filesystem::path recorded = folder.path() / "arguments";
  testing::writeDesktopStubs(folder.path(), "io.zelto.Zelto.desktop", 0, recorded);
  const ScopedVariable searchPath("PATH", folder.path().string() + ":" + std::getenv("PATH"));
  const ScopedVariable display("DISPLAY", ":0");
  EXPECT_TRUE(DesktopOpener::open("-n relative.zelto"));
  EXPECT_EQ(testing::contents(recorded), (std::filesystem::current_path() / "-n relative.zelto").string() + "\n");
}

TEST(DesktopOpenerTests, HelpersThatAreMissingOrFailGiveNoOutput) {
  const testing::TemporaryFolder folder;
  testing::writeScript(folder.path() / "failing", "echo partial\nexit 3\n");
  const ScopedVariable searchPath("PATH", folder.path().string() + ":" + std::getenv("PATH"));
  EXPECT_EQ(DesktopOpener::firstOutputLine({"failing"}), std::nullopt);
  EXPECT_EQ(DesktopOpener::firstOutputLine({"zelto-no-such-program"}), std::nullopt);
  EXPECT_EQ(DesktopOpener::firstOutputLine({}), std::nullopt);
  EXPECT_EQ(DesktopOpener::firstOutputLine({"printf", "a\\nb\\n"}), "a");
}

}  // namespace desktopOpenerTests
}  // namespace zelto
