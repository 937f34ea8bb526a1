#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto {
namespace atomicWriteTests {

namespace fs = std::filesystem;

class AtomicWriteTests : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zelto-atomic-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

  static std::string contents(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  }

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& entry : fs::directory_iterator(folder_)) result.push_back(entry.path().filename().string());
    return result;
  }

  int failureCode(const fs::path& path) {
    try {
      atomicWrite(path, bytes("new"));
    } catch (const FileWriteError& error) {
      EXPECT_EQ(error.path(), path.string());
      return error.code();
    }
    ADD_FAILURE() << "the write succeeded";
    return 0;
  }

  fs::path folder_;
};

TEST_F(AtomicWriteTests, CreatesAndReplacesWithThePlainCreateMode) {
  const fs::path path = folder_ / "part.stl";
  const mode_t previous = ::umask(022);
  atomicWrite(path, bytes("first"));
  EXPECT_EQ(contents(path), "first");
  ::chmod(path.c_str(), 0600);
  atomicWrite(path, bytes("second, longer"));
  ::umask(previous);
  EXPECT_EQ(contents(path), "second, longer");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  EXPECT_EQ(names(), std::vector<std::string>{"part.stl"});
  atomicWrite(path, {});
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(AtomicWriteTests, FailuresLeaveTheOldFileAndNoTemporary) {
  const fs::path path = folder_ / "kept.zelto";
  atomicWrite(path, bytes("old"));

  EXPECT_EQ(failureCode(folder_ / "missing" / "file"), ENOENT);
  fs::create_directory(folder_ / "folder");
  EXPECT_EQ(failureCode(folder_ / "folder"), EISDIR);
  EXPECT_TRUE(fs::is_directory(folder_ / "folder"));

  // A file size limit: the process would get SIGXFSZ, ignored here so that write reports EFBIG.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 2;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = failureCode(path);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(code, EFBIG);

  EXPECT_EQ(contents(path), "old");
  std::vector<std::string> left = names();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder", "kept.zelto"}));
}

TEST_F(AtomicWriteTests, RenamingWithoutReplacingLeavesATakenNameAlone) {
  const fs::path taken = folder_ / "T.zelto";
  atomicWrite(taken, bytes("earlier"));
  const fs::path temporary = writeTemporaryFile(taken, bytes("later"));
  EXPECT_EQ(temporary.parent_path(), folder_);
  EXPECT_EQ(contents(temporary), "later");

  EXPECT_FALSE(renameWithoutReplacing(temporary, taken));
  EXPECT_EQ(contents(taken), "earlier");
  EXPECT_EQ(contents(temporary), "later");

  EXPECT_TRUE(renameWithoutReplacing(temporary, folder_ / "T 2.zelto"));
  EXPECT_EQ(contents(folder_ / "T 2.zelto"), "later");
  std::vector<std::string> left = names();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"T 2.zelto", "T.zelto"}));

  EXPECT_THROW(renameWithoutReplacing(folder_ / "gone", folder_ / "x"), FileWriteError);
  EXPECT_THROW(writeTemporaryFile(folder_ / "missing" / "file", bytes("x")), FileWriteError);
}

}  // namespace atomicWriteTests
}  // namespace zelto
