#include "ZeltoMCP/Sharing/SharedFolder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "ZeltoFoundation/Files/FileWriteError.hpp"
#include "ZeltoMCP/Support/ScopedVariable.hpp"
#include "ZeltoFoundation/Support/TemporaryFolder.hpp"

namespace zelto {
namespace sharedFolderTests {

using testing::bytes;
using testing::contents;
using testing::names;
using testing::TemporaryFolder;

// Sets HOME, or unsets it for nothing, for one test.
class ScopedHome : public testing::ScopedVariable {
 public:
  explicit ScopedHome(const std::optional<std::string>& home) : ScopedVariable("HOME", home) {}
};

TEST(SharedFolderTests, TheGroupFolderIsMadeUnderHomeForItsOwnerOnly) {
  const TemporaryFolder home;
  const ScopedHome scoped(home.path().string());
  const std::optional<SharedFolder> group = SharedFolder::group();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->root(), home.path() / ".local/share/io.zelto.Zelto");
  struct stat status {};
  ASSERT_EQ(::stat(group->root().c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(SharedFolder::group(), group) << "an existing folder is found again";
  EXPECT_EQ(names(group->root()), std::set<std::string>{}) << "nothing is made inside before a write";
}

TEST(SharedFolderTests, NoGroupWithoutAUsableHome) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.path() / "file";
  std::ofstream(file) << "x";
  // A regular file where a folder must be made fails even for root, unlike a read-only folder.
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("relative/home"),
        std::optional<std::string>((file / "home").string())}) {
    const ScopedHome scoped(home);
    EXPECT_EQ(SharedFolder::group(), std::nullopt) << home.value_or("(unset)");
  }
}

TEST(SharedFolderTests, EntriesAreNamedInsideTheRootWithoutTouchingTheDisk) {
  const SharedFolder folder("/nonexistent/group");
  EXPECT_EQ(folder.inbox(), "/nonexistent/group/Inbox");
  EXPECT_EQ(folder.shared(), "/nonexistent/group/Shared");
  EXPECT_EQ(folder.printProfile(), "/nonexistent/group/Shared/profile.json");
  EXPECT_EQ(folder.currentPart(), "/nonexistent/group/Shared/current.zelto");
  EXPECT_EQ(folder, SharedFolder("/nonexistent/group"));
  EXPECT_EQ(std::hash<SharedFolder>{}(folder), std::hash<SharedFolder>{}(SharedFolder("/nonexistent/group")));
  EXPECT_NE(folder, SharedFolder("/nonexistent/other"));
}

TEST(SharedFolderTests, WritingMakesTheFolderAndReplacesTheWholeFile) {
  const TemporaryFolder root;
  const SharedFolder folder(root.path());
  SharedFolder::write(bytes("first"), folder.printProfile());
  SharedFolder::write(bytes("second"), folder.printProfile());
  EXPECT_EQ(contents(folder.printProfile()), "second");
  EXPECT_EQ(names(folder.shared()), std::set<std::string>{"profile.json"}) << "no temporary file stays";

  SharedFolder::remove(folder.printProfile());
  SharedFolder::remove(folder.printProfile());  // already gone: no error
  SharedFolder::remove(root.path() / "missing/deeper/file");
  EXPECT_EQ(names(folder.shared()), std::set<std::string>{});
}

TEST(SharedFolderTests, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
  const TemporaryFolder root;
  std::ofstream(root.path() / "Shared") << "a file where the folder goes";
  const SharedFolder folder(root.path());
  EXPECT_THROW(SharedFolder::write(bytes("x"), folder.currentPart()), FileWriteError);
  EXPECT_EQ(contents(root.path() / "Shared"), "a file where the folder goes");
}

}  // namespace sharedFolderTests
}  // namespace zelto
