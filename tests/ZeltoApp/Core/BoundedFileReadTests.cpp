#include "ZeltoApp/Core/BoundedFileRead.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <future>

namespace zelto::boundedFileReadTests {

namespace fs = std::filesystem;

struct Folder {
  QTemporaryDir directory;
  fs::path path(const std::string& name) const { return fs::path(directory.path().toStdString()) / name; }
  fs::path write(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
  }
};

TEST(BoundedFileReadTests, ReadsUpToTheLimitAndRefusesMore) {
  Folder folder;
  struct Row {
    std::string content;
    std::int64_t limit;
    bool tooLarge;
  };
  const std::vector<Row> rows = {
      {"", 0, false}, {"abc", 3, false}, {"abcd", 3, true}, {"a", 0, true}, {std::string(200'000, 'z'), 200'000, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.content.size()) + " bytes, limit " + std::to_string(row.limit));
    const BoundedFileContents contents = readBoundedFile(folder.write("file", row.content), row.limit);
    EXPECT_EQ(contents.isTooLarge, row.tooLarge);
    EXPECT_EQ(contents.size, static_cast<std::int64_t>(row.content.size()));
    if (!row.tooLarge) {
      EXPECT_EQ(std::string(contents.bytes.begin(), contents.bytes.end()), row.content);
    } else {
      EXPECT_TRUE(contents.bytes.empty());
    }
  }
}

TEST(BoundedFileReadTests, AHugeSparseFileIsRefusedBySize) {
  Folder folder;
  const fs::path path = folder.path("huge");
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(descriptor, 0);
  constexpr std::int64_t size = std::int64_t{1} << 40;  // a terabyte that takes no room
  ASSERT_EQ(::ftruncate(descriptor, size), 0);
  ::close(descriptor);
  const BoundedFileContents contents = readBoundedFile(path, 20 * 1024 * 1024);
  EXPECT_TRUE(contents.isTooLarge);
  EXPECT_EQ(contents.size, size);
}

TEST(BoundedFileReadTests, OnlyRegularFilesAreRead) {
  Folder folder;
  const fs::path pipe = folder.path("pipe.svg");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(folder.path("folder.zelto"));
  fs::create_symlink(folder.write("target", "ok"), folder.path("link"));

  struct Row {
    fs::path path;
    std::optional<FileReadError::Case> failure;
  };
  const std::vector<Row> rows = {
      {pipe, FileReadError::Case::notRegularFile},
      {folder.path("folder.zelto"), FileReadError::Case::notRegularFile},
      {"/dev/zero", FileReadError::Case::notRegularFile},
      {folder.path("missing"), FileReadError::Case::cannotOpen},
      {folder.path("link"), std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.string());
    // Run aside: a read that waited for a writer would otherwise stop the whole test program.
    auto reading = std::async(std::launch::async, [&row]() -> std::optional<FileReadError::Case> {
      try {
        readBoundedFile(row.path, 1024);
        return std::nullopt;
      } catch (const FileReadError& error) {
        EXPECT_FALSE(error.description().empty());
        return error.errorCase();
      }
    });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let the waiting read go before failing.
      const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
      FAIL() << "the read waited";
    }
    EXPECT_EQ(reading.get(), row.failure);
  }
}

}  // namespace zelto::boundedFileReadTests
