#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QString>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"
#include "ZeltoApp/Core/PersistentProjectRepository.hpp"
#include "ZeltoApp/Core/ProjectDatabase.hpp"
#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoApp/Support/MountedDisk.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto::fullDiskTests {

namespace fs = std::filesystem;

const QString fullDisk = QStringLiteral("le disque est plein. Libérez de la place, puis réessayez.");

// A 6 MiB file system of its own (tmpfs), which the test fills to the last byte. Mounting needs the
// right to mount (root, or CAP_SYS_ADMIN): elsewhere the tests are skipped.
std::string fileBytes(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class FullDiskTests : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mounted_.mounted()) {
      GTEST_SKIP() << "no small file system can be mounted here (" << mounted_.refusal()
                   << "); a full disk needs the right to mount a tmpfs";
    }
    disk_ = mounted_.path();
  }

  // Writes a filler file until the file system refuses a single byte more.
  void fill() {
    std::ofstream filler(disk_ / "filler", std::ios::binary);
    const std::vector<char> block(64 * 1024, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    filler.clear();
    filler.close();
    std::ofstream last(disk_ / "filler-bytes", std::ios::binary);
    while (last.put('x') && last.flush()) {
    }
  }
  void makeRoom() {
    fs::remove(disk_ / "filler");
    fs::remove(disk_ / "filler-bytes");
  }

  testing::MountedDisk mounted_{"size=6m,mode=0700"};
  fs::path disk_;
};

TEST_F(FullDiskTests, ASaveOnAFullDiskIsSaidInFrenchAndEarlierProjectsStay) {
  const QString path = QString::fromStdString((disk_ / "projects.sqlite").string());
  const QByteArray kept("{\"largeur\":42}");
  {
    auto opened = ProjectDatabase::open(path);
    ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(opened));
    PersistentProjectRepository repository(std::get<ProjectDatabase>(opened));
    const auto earlier = std::make_shared<ZeltoProject>(QStringLiteral("Bac"));
    earlier->setParametersData(kept);
    ASSERT_NO_THROW(repository.save(earlier).waitForFinished());

    fill();
    const auto refused = std::make_shared<ZeltoProject>(QStringLiteral("Étagère"));
    refused->setParametersData(QByteArray(1024 * 1024, 'p'));
    try {
      repository.save(refused).waitForFinished();
      FAIL() << "a save on a full disk succeeded";
    } catch (const AppError& error) {
      EXPECT_EQ(error.description(), QStringLiteral("L’enregistrement a échoué : ") + fullDisk);
    }
    const auto listed = repository.recent(10).result();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], earlier);
  }
  makeRoom();
  auto reopened = ProjectDatabase::open(path);
  ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(reopened));
  const auto stored = PersistentProjectRepository(std::get<ProjectDatabase>(reopened)).recent(10).result();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->name(), QStringLiteral("Bac"));
  EXPECT_EQ(stored[0]->parametersData(), kept);
}

// A store closed with room to spare, then opened on the full disk: SQLite cannot even make its
// shared-memory file to read it, and the start-up says the disk is full.
TEST_F(FullDiskTests, OpeningTheStoreOnAFullDiskIsSaidInFrench) {
  const QString path = QString::fromStdString((disk_ / "projects.sqlite").string());
  ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(ProjectDatabase::open(path)));
  fill();
  const std::string before = fileBytes(disk_ / "projects.sqlite");
  const auto opened = ProjectDatabase::open(path);
  ASSERT_TRUE(std::holds_alternative<AppError>(opened));
  EXPECT_EQ(std::get<AppError>(opened).description(), QStringLiteral("Impossible de lire vos projets : ") + fullDisk);
  EXPECT_EQ(fileBytes(disk_ / "projects.sqlite"), before) << "the store is left as it was";
}

TEST_F(FullDiskTests, AFileWriteOnAFullDiskIsSaidInFrenchAndLeavesNothing) {
  const fs::path target = disk_ / "Bac.3mf";
  const std::vector<std::uint8_t> old{'o', 'l', 'd'};
  atomicWrite(target, old);
  fill();
  const std::vector<std::uint8_t> bytes(1024 * 1024, 0x2a);
  try {
    atomicWrite(target, bytes);
    FAIL() << "a write on a full disk succeeded";
  } catch (const FileWriteError& error) {
    EXPECT_EQ(fileWriteFailureCause(error), fullDisk);
    EXPECT_EQ(writeFailureCause(error), fullDisk);
  }
  EXPECT_EQ(fs::file_size(target), old.size());
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk_)) ++entries;
  EXPECT_EQ(entries, 3) << "the old file and the two fillers, no temporary file";
}

}  // namespace zelto::fullDiskTests
