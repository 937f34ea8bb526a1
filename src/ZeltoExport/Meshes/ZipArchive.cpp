#include "ZeltoExport/Meshes/ZipArchive.hpp"

#include <zlib.h>
#include <algorithm>
#include <climits>
#include <ctime>
#include <stdexcept>
#include <tuple>

namespace zelto {

namespace {

constexpr std::uint64_t maximumOffset = 0xFFFFFFFF;
constexpr std::uint64_t localHeaderSize = 30;
constexpr std::uint64_t directoryHeaderSize = 46;
constexpr std::uint64_t endRecordSize = 22;
constexpr std::uint16_t versionNeeded = 20;
constexpr std::uint16_t utf8NameFlag = 0x0800;
// Level 1 leaves a 3MF model about a quarter larger than the default level 6 in half the time;
// a million-triangle part takes 1.4 s instead of 2.1 s (bench/ZeltoExport/Meshes/ThreeMFWriterBench.cpp).
constexpr int deflateLevel = 1;

void put16(std::vector<std::uint8_t>& out, std::uint64_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint64_t value) {
  put16(out, value & 0xFFFF);
  put16(out, (value >> 16) & 0xFFFF);
}

void putCommon(std::vector<std::uint8_t>& out, const ZipArchive::Entry& entry, std::uint16_t time, std::uint16_t day) {
  put16(out, versionNeeded);
  put16(out, utf8NameFlag);
  put16(out, entry.method);
  put16(out, time);
  put16(out, day);
  put32(out, entry.crc);
  put32(out, entry.compressedSize);
  put32(out, entry.size);
  put16(out, entry.name.size());
  put16(out, 0);  // extra field length
}

}  // namespace

ZipArchive::Failure::Failure(std::string name)
    : name_(std::move(name)), description_("The ZIP entry " + name_ + " is too large for the archive.") {}

ZipArchive::ZipArchive(std::chrono::system_clock::time_point date) { std::tie(time_, day_) = dosTimeAndDate(date); }

bool ZipArchive::fits(std::uint64_t archiveSize, std::size_t entryCount, std::uint64_t directorySize,
                      std::uint64_t nameSize, std::uint64_t size, std::uint64_t writtenSize) {
  if (size > maximumEntrySize || archiveSize > maximumEntrySize || nameSize > maximumNameSize ||
      entryCount >= maximumEntryCount) {
    return false;
  }
  // The entry must end where the directory may still start, and the directory's size must fit its
  // 32-bit field once this entry's record joins it.
  const std::uint64_t end = archiveSize + localHeaderSize + nameSize + writtenSize;
  const std::uint64_t directory = directorySize + directoryHeaderSize + nameSize;
  return end <= maximumOffset && directory <= maximumOffset;
}

void ZipArchive::add(std::span<const std::uint8_t> bytes, std::string_view name) {
  if (finished_) throw std::logic_error("An entry was added to a finished ZIP archive.");
  const std::uint64_t nameSize = name.size();
  if (!fits(data_.size(), entries_.size(), directorySize_, nameSize, bytes.size(), 0)) {
    throw Failure::entryTooLarge(std::string(name));
  }
  std::optional<std::vector<std::uint8_t>> packed = deflated(bytes);
  const bool deflates = packed && packed->size() < bytes.size();
  const std::span<const std::uint8_t> written = deflates ? std::span<const std::uint8_t>(*packed) : bytes;
  if (!fits(data_.size(), entries_.size(), directorySize_, nameSize, bytes.size(), written.size())) {
    throw Failure::entryTooLarge(std::string(name));
  }

  Entry entry{std::vector<std::uint8_t>(name.begin(), name.end()),
              static_cast<std::uint16_t>(deflates ? 8 : 0),
              crc32(bytes),
              static_cast<std::uint32_t>(written.size()),
              static_cast<std::uint32_t>(bytes.size()),
              static_cast<std::uint32_t>(data_.size())};
  put32(data_, 0x04034B50);
  putCommon(data_, entry, time_, day_);
  data_.insert(data_.end(), entry.name.begin(), entry.name.end());
  data_.insert(data_.end(), written.begin(), written.end());
  directorySize_ += directoryHeaderSize + nameSize;
  entries_.push_back(std::move(entry));
}

std::vector<std::uint8_t> ZipArchive::finish() {
  if (finished_) throw std::logic_error("A ZIP archive was finished twice.");
  finished_ = true;
  const std::uint64_t directoryOffset = data_.size();
  data_.reserve(data_.size() + directorySize_ + endRecordSize);
  for (const Entry& entry : entries_) {
    put32(data_, 0x02014B50);
    put16(data_, versionNeeded);  // made by: MS-DOS attributes, version 2.0
    putCommon(data_, entry, time_, day_);
    put16(data_, 0);  // comment length
    put16(data_, 0);  // disk number start
    put16(data_, 0);  // internal attributes
    put32(data_, 0);  // external attributes
    put32(data_, entry.offset);
    data_.insert(data_.end(), entry.name.begin(), entry.name.end());
  }
  const std::uint64_t directorySize = data_.size() - directoryOffset;
  put32(data_, 0x06054B50);
  put16(data_, 0);
  put16(data_, 0);
  put16(data_, entries_.size());
  put16(data_, entries_.size());
  put32(data_, directorySize);
  put32(data_, directoryOffset);
  put16(data_, 0);
  return data_;
}

std::pair<std::uint16_t, std::uint16_t> ZipArchive::dosTimeAndDate(std::chrono::system_clock::time_point date) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(date));
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) {
    // A date the C library cannot break down: the earliest date the format holds.
    return {0, static_cast<std::uint16_t>(1 * 32 + 1)};
  }
  const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
  const int second = std::min(local.tm_sec, 59);  // a leap second stays in its minute
  const auto time = static_cast<std::uint16_t>(local.tm_hour * 2048 + local.tm_min * 32 + second / 2);
  const auto day = static_cast<std::uint16_t>((year - 1980) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
  return {time, day};
}

std::optional<std::vector<std::uint8_t>> ZipArchive::deflated(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > UINT_MAX - 1024) return std::nullopt;
  z_stream stream{};
  if (deflateInit2(&stream, deflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  std::vector<std::uint8_t> out(bytes.size() + 1024);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  const std::size_t produced = stream.total_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  out.resize(produced);
  return out;
}

const std::array<std::uint32_t, 256>& ZipArchive::crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> result{};
    for (std::uint32_t b = 0; b < 256; ++b) {
      std::uint32_t value = b;
      for (int step = 0; step < 8; ++step) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
      result[b] = value;
    }
    return result;
  }();
  return table;
}

std::uint32_t ZipArchive::crc32(std::span<const std::uint8_t> bytes) {
  const std::array<std::uint32_t, 256>& table = crcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace zelto
