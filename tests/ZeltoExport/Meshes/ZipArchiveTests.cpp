#include <gtest/gtest.h>

#include <zlib.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZeltoExport/Meshes/ZipArchive.hpp"
#include "ZeltoExport/Support/ZipReading.hpp"

namespace zelto {
namespace zipArchiveTests {

using namespace std::chrono;

const system_clock::time_point someDate = sys_days(2026y / March / 14) + 9h + 26min + 53s;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::uint8_t> randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// Local time is pinned to UTC so that the broken-down dates below are the ones written.
class ZipArchiveTests : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

TEST_F(ZipArchiveTests, Crc32IsTheZipChecksum) {
  EXPECT_EQ(ZipArchive::crc32(bytesOf("abc")), 0x352441C2u);
  EXPECT_EQ(ZipArchive::crc32({}), 0u);
  for (const std::size_t size : {1u, 7u, 4096u, 100003u}) {
    const std::vector<std::uint8_t> bytes = randomBytes(size, static_cast<unsigned>(size));
    EXPECT_EQ(ZipArchive::crc32(bytes), ::crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))) << size;
  }
}

TEST_F(ZipArchiveTests, EntriesAreDeflatedOnlyWhenThatIsShorter) {
  const std::string text(5000, 'z');
  const std::vector<std::uint8_t> noise = randomBytes(3000, 7);
  ZipArchive archive(someDate);
  archive.add({}, "empty");
  archive.add(noise, "noise.bin");
  archive.add(bytesOf(text), "dir/text.txt");
  const std::vector<ZipArchive::Entry> records = archive.entries();
  const std::vector<std::uint8_t> zip = archive.finish();

  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], (ZipArchive::Entry{{'e', 'm', 'p', 't', 'y'}, 0, 0, 0, 0, 0}));
  EXPECT_EQ(records[1].method, 0);
  EXPECT_EQ(records[1].compressedSize, 3000u);
  EXPECT_EQ(records[1].offset, 30u + 5u);
  EXPECT_EQ(records[2].method, 8);
  EXPECT_LT(records[2].compressedSize, 100u);
  EXPECT_EQ(records[2].size, 5000u);
  EXPECT_EQ(records[2].offset, 35u + 30u + 9u + 3000u);

  const std::vector<testing::ZipEntryRead> read = testing::readZip(zip);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].name, "empty");
  EXPECT_EQ(read[0].contents, "");
  EXPECT_EQ(read[1].name, "noise.bin");
  EXPECT_EQ(read[1].contents, std::string(noise.begin(), noise.end()));
  EXPECT_EQ(read[2].name, "dir/text.txt");
  EXPECT_EQ(read[2].contents, text);
  EXPECT_EQ(read[2].crc, ZipArchive::crc32(bytesOf(text)));

  // The first local header, byte by byte: signature, version 2.0, UTF-8 names, stored, time, date.
  const std::vector<std::uint8_t> header(zip.begin(), zip.begin() + 14);
  const auto [time, day] = ZipArchive::dosTimeAndDate(someDate);
  EXPECT_EQ(header, (std::vector<std::uint8_t>{0x50, 0x4B, 0x03, 0x04, 20, 0, 0x00, 0x08, 0, 0,
                                               static_cast<std::uint8_t>(time), static_cast<std::uint8_t>(time >> 8),
                                               static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(day >> 8)}));
}

TEST_F(ZipArchiveTests, AnArchiveWithoutEntriesIsTheEndRecordAlone) {
  ZipArchive archive(someDate);
  std::vector<std::uint8_t> expected(22, 0);
  expected[0] = 0x50;
  expected[1] = 0x4B;
  expected[2] = 0x05;
  expected[3] = 0x06;
  EXPECT_EQ(archive.finish(), expected);
  EXPECT_THROW(archive.add({}, "late"), std::logic_error);
  EXPECT_THROW((void)archive.finish(), std::logic_error);
  EXPECT_EQ(archive.data(), expected);
}

TEST_F(ZipArchiveTests, DosTimeAndDate) {
  const struct {
    system_clock::time_point date;
    std::uint16_t time;
    std::uint16_t day;
  } cases[] = {
      {sys_days(1975y / June / 17) + 8h, 8 * 2048, 6 * 32 + 17},
      {sys_days(2026y / March / 14) + 23h + 59min + 59s + 900ms, 23 * 2048 + 59 * 32 + 29, 46 * 512 + 3 * 32 + 14},
      {sys_days(1980y / January / 1), 0, 1 * 32 + 1},
      {sys_days(2107y / December / 31) + 1s, 0, 127 * 512 + 12 * 32 + 31},
      {sys_days(2150y / July / 4), 0, 127 * 512 + 7 * 32 + 4},
  };
  for (const auto& c : cases) {
    const auto [time, day] = ZipArchive::dosTimeAndDate(c.date);
    EXPECT_EQ(time, c.time);
    EXPECT_EQ(day, c.day);
  }
  const ZipArchive archive(cases[1].date);
  EXPECT_EQ(archive.time(), cases[1].time);
  EXPECT_EQ(archive.day(), cases[1].day);
}

TEST_F(ZipArchiveTests, LimitsOfTheFormat) {
  constexpr std::uint64_t most = 0xFFFFFFFE;
  const struct {
    std::uint64_t archive;
    std::size_t entries;
    std::uint64_t directory;
    std::uint64_t name;
    std::uint64_t size;
    std::uint64_t written;
    bool fits;
  } cases[] = {
      {0, 0, 0, 10, most - 40, most - 40, true},
      {0, 0, 0, 10, most + 1, 100, false},         // too large even when it deflates well
      {0, 0, 0, 10, most - 38, most - 38, false},  // ends past the 32-bit offsets
      {most, 3, 200, 1, 0, 0, false},              // the archive already passed the limit
      {1000, 0, 0, 65535, 10, 10, true},
      {1000, 0, 0, 65536, 10, 10, false},
      {1000, 65534, 100, 1, 0, 0, true},
      {1000, 65535, 100, 1, 0, 0, false},  // a 65,536th entry
      {1000, 10, 0xFFFFFFFFull - 46 - 5, 5, 0, 0, true},
      {1000, 10, 0xFFFFFFFFull - 46 - 4, 5, 0, 0, false},  // the directory outgrows its size field
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZipArchive::fits(c.archive, c.entries, c.directory, c.name, c.size, c.written), c.fits)
        << c.archive << " " << c.entries << " " << c.name << " " << c.size;
  }
}

TEST_F(ZipArchiveTests, RefusedEntriesLeaveTheArchiveUnchanged) {
  ZipArchive archive(someDate);
  archive.add(bytesOf("kept"), "kept");
  const std::vector<std::uint8_t> before = archive.data();
  const std::string longName(65536, 'n');
  try {
    archive.add(bytesOf("x"), longName);
    FAIL() << "a name of 65,536 bytes was taken";
  } catch (const ZipArchive::Failure& failure) {
    EXPECT_EQ(failure, ZipArchive::Failure::entryTooLarge(longName));
  }
  EXPECT_EQ(archive.data(), before);
  EXPECT_EQ(archive.entries().size(), 1u);

  for (int i = 1; i < 65535; ++i) archive.add({}, "e");
  EXPECT_THROW(archive.add({}, "one too many"), ZipArchive::Failure);
  EXPECT_EQ(archive.entries().size(), 65535u);
  EXPECT_EQ(testing::readZip(archive.finish()).size(), 65535u);
}

}  // namespace zipArchiveTests
}  // namespace zelto
