#pragma once

// A small reader of the archives the writer makes, for tests: it follows the end record to the
// central directory, checks each record against its local header and inflates the entries.

#include <gtest/gtest.h>

#include <zlib.h>
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelto::testing {

struct ZipEntryRead {
  std::string name;
  std::uint16_t method;
  std::uint32_t crc;
  std::string contents;  // uncompressed
};

inline std::uint32_t readLittle(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

inline std::string inflated(std::span<const std::uint8_t> packed, std::size_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(stream.total_out, size);
  inflateEnd(&stream);
  return out;
}

inline std::vector<ZipEntryRead> readZip(std::span<const std::uint8_t> zip) {
  std::vector<ZipEntryRead> entries;
  EXPECT_GE(zip.size(), 22u);
  if (zip.size() < 22) return entries;
  const std::size_t end = zip.size() - 22;
  EXPECT_EQ(readLittle(zip, end, 4), 0x06054B50u);
  const std::uint32_t count = readLittle(zip, end + 10, 2);
  EXPECT_EQ(readLittle(zip, end + 8, 2), count);
  const std::uint32_t directorySize = readLittle(zip, end + 12, 4);
  std::size_t at = readLittle(zip, end + 16, 4);
  EXPECT_EQ(at + directorySize, end);
  for (std::uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(readLittle(zip, at, 4), 0x02014B50u);
    const std::uint16_t method = static_cast<std::uint16_t>(readLittle(zip, at + 10, 2));
    const std::uint32_t crc = readLittle(zip, at + 16, 4);
    const std::uint32_t packedSize = readLittle(zip, at + 20, 4);
    const std::uint32_t size = readLittle(zip, at + 24, 4);
    const std::uint32_t nameSize = readLittle(zip, at + 28, 2);
    const std::size_t local = readLittle(zip, at + 42, 4);
    const std::string name(reinterpret_cast<const char*>(zip.data() + at + 46), nameSize);
    // The local header repeats the record's fields from "version needed" to the extra length, then
    // the name.
    const auto bytesAt = [&](std::size_t start, std::size_t size) { return zip.subspan(start, size); };
    const auto same = [](std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
      return std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    EXPECT_EQ(readLittle(zip, local, 4), 0x04034B50u) << name;
    EXPECT_TRUE(same(bytesAt(local + 4, 26), bytesAt(at + 6, 26))) << name;
    EXPECT_TRUE(same(bytesAt(local + 30, nameSize), bytesAt(at + 46, nameSize))) << name;
    const std::span<const std::uint8_t> packed = zip.subspan(local + 30 + nameSize, packedSize);
    std::string contents = method == 8 ? inflated(packed, size) : std::string(packed.begin(), packed.end());
    entries.push_back({name, method, crc, std::move(contents)});
    at += 46 + nameSize;
  }
  return entries;
}

}  // namespace zelto::testing
