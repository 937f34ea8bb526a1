#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelto {

// One value of an input report: the usage it reports and the field's logical maximum.
struct HidInputEvent {
  int usagePage = 0;
  int usage = 0;
  long long value = 0;
  long long logicalMaximum = 0;

  friend bool operator==(const HidInputEvent&, const HidInputEvent&) = default;
};

// Reads a device's HID report descriptor and decodes its input reports into values per usage.
// Variable input fields are decoded (axes, button bitmaps); array and constant fields are skipped.
class HidReportParser {
 public:
  // Limits that keep a hostile descriptor from costing much: the largest descriptor a HID device
  // may declare, and bounds on fields and report sizes.
  static constexpr std::size_t maximumDescriptorSize = 4096;
  static constexpr std::size_t maximumFields = 256;
  static constexpr std::uint32_t maximumReportBits = 8 * 1024;

  // None when the descriptor is malformed (a truncated item, an unbalanced pop) or too large.
  static std::optional<HidReportParser> parse(std::span<const std::uint8_t> descriptor);

  // The values of one input report as the device sends it (led by its report id when the
  // descriptor declares ids); nothing for an unknown report id or a report shorter than declared.
  std::vector<HidInputEvent> decode(std::span<const std::uint8_t> report) const;

  bool usesReportIds() const { return usesReportIds_; }

 private:
  struct Field {
    std::uint8_t reportId = 0;
    std::uint32_t bitOffset = 0;
    std::uint32_t bitSize = 0;
    std::uint32_t count = 0;
    // Explicit usages (page << 16 | usage), or else the range usageMinimum…usageMaximum.
    std::vector<std::uint32_t> usages;
    std::uint32_t usageMinimum = 0;
    std::uint32_t usageMaximum = 0;
    bool hasRange = false;
    long long logicalMaximum = 0;
    bool isSigned = false;

    std::optional<std::uint32_t> usageAt(std::uint32_t index) const;
  };

  struct ReportSize {
    std::uint8_t reportId = 0;
    std::uint32_t bits = 0;
  };

  const ReportSize* reportSize(std::uint8_t reportId) const;

  std::vector<Field> fields_;
  std::vector<ReportSize> reportSizes_;
  bool usesReportIds_ = false;
};

}  // namespace zelto
