#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelto {

// A writer of ZIP archives held in memory: whole entries one after the other, each deflated only
// when that makes it smaller, all with one modification time; then the central directory and the
// end record. No ZIP64, data descriptors, extra fields or comments: an entry that would need them
// is refused and the archive stays as it was.
class ZipArchive {
 public:
  struct Entry {
    std::vector<std::uint8_t> name;  // UTF-8
    std::uint16_t method;            // 0 stored, 8 deflated
    std::uint32_t crc;
    std::uint32_t compressedSize;  // bytes written for the entry
    std::uint32_t size;            // uncompressed bytes
    std::uint32_t offset;          // of the local header from the start of the archive

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  class Failure : public std::exception {
   public:
    enum class Case { entryTooLarge };
    static Failure entryTooLarge(std::string name) { return Failure(std::move(name)); }
    Case failureCase() const noexcept { return Case::entryTooLarge; }
    const std::string& name() const noexcept { return name_; }
    const char* what() const noexcept override { return description_.c_str(); }
    friend bool operator==(const Failure& a, const Failure& b) { return a.name_ == b.name_; }

   private:
    explicit Failure(std::string name);
    std::string name_;
    std::string description_;
  };

  // The largest uncompressed entry and the last position at which a local header may start.
  static constexpr std::uint64_t maximumEntrySize = 0xFFFFFFFE;
  static constexpr std::uint64_t maximumNameSize = 0xFFFF;
  static constexpr std::size_t maximumEntryCount = 0xFFFF;

  // An empty archive whose entries will carry `date` in local time.
  explicit ZipArchive(std::chrono::system_clock::time_point date);

  // Appends one entry; throws Failure (entryTooLarge, with the name) when the archive could not
  // hold it: more than 4,294,967,294 bytes, an archive already past that size, a name over 65,535
  // bytes, a 65,536th entry, or an entry or directory reaching past the 32-bit offsets.
  void add(std::span<const std::uint8_t> bytes, std::string_view name);

  // Appends the central directory and the end record and gives the whole archive. Called once,
  // after the last `add`; a misuse (adding or finishing afterwards) throws std::logic_error.
  std::vector<std::uint8_t> finish();

  const std::vector<std::uint8_t>& data() const noexcept { return data_; }
  const std::vector<Entry>& entries() const noexcept { return entries_; }
  std::uint16_t time() const noexcept { return time_; }
  std::uint16_t day() const noexcept { return day_; }

  // Whether an entry of `size` bytes, written as `writtenSize` bytes under a name of `nameSize`
  // bytes, still fits an archive of `archiveSize` bytes that holds `entryCount` entries and
  // `directorySize` bytes of central directory so far.
  static bool fits(std::uint64_t archiveSize, std::size_t entryCount, std::uint64_t directorySize,
                   std::uint64_t nameSize, std::uint64_t size, std::uint64_t writtenSize);

  // The MS-DOS time and date words of `date` in the local time zone: seconds halved; years before
  // 1980 written as 1980 and years after 2107 as 2107, each with its own month and day.
  static std::pair<std::uint16_t, std::uint16_t> dosTimeAndDate(std::chrono::system_clock::time_point date);

  // The raw DEFLATE stream of `bytes`, or nothing for empty input or when the encoder fails.
  static std::optional<std::vector<std::uint8_t>> deflated(std::span<const std::uint8_t> bytes);

  // The CRC-32 of ZIP files (reflected polynomial 0xEDB88320); 0 for no bytes.
  static std::uint32_t crc32(std::span<const std::uint8_t> bytes);
  static const std::array<std::uint32_t, 256>& crcTable();

 private:
  std::vector<std::uint8_t> data_;
  std::vector<Entry> entries_;
  std::uint64_t directorySize_ = 0;
  bool finished_ = false;
  std::uint16_t time_;
  std::uint16_t day_;
};

}  // namespace zelto
