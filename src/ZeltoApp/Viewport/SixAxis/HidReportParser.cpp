#include "ZeltoApp/Viewport/SixAxis/HidReportParser.hpp"

#include <algorithm>
#include <array>

namespace zelto {
namespace {

struct HidGlobals {
  std::uint32_t usagePage = 0;
  long long logicalMinimum = 0;
  long long logicalMaximum = 0;
  std::uint32_t logicalMaximumBits = 0;
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint8_t reportId = 0;
};

struct HidLocals {
  std::vector<std::uint32_t> usages;
  std::optional<std::uint32_t> usageMinimum;
  std::optional<std::uint32_t> usageMaximum;
};

constexpr std::size_t hidMaximumUsagesPerItem = 256;
constexpr std::size_t hidMaximumPushDepth = 8;

std::uint32_t hidUnsignedData(std::span<const std::uint8_t> data) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
  }
  return value;
}

long long hidSignedData(std::span<const std::uint8_t> data) {
  const std::uint32_t value = hidUnsignedData(data);
  switch (data.size()) {
    case 1:
      return static_cast<std::int8_t>(value);
    case 2:
      return static_cast<std::int16_t>(value);
    case 4:
      return static_cast<std::int32_t>(value);
    default:
      return 0;
  }
}

// A usage given with two bytes or fewer belongs to the usage page in force.
std::uint32_t hidFullUsage(std::uint32_t usage, std::size_t dataSize, std::uint32_t usagePage) {
  return dataSize == 4 ? usage : (usagePage << 16) | (usage & 0xFFFF);
}

// `size` bits from `bitOffset` of `data`, least significant bit first.
std::uint64_t hidBits(std::span<const std::uint8_t> data, std::uint32_t bitOffset, std::uint32_t size) {
  std::uint64_t value = 0;
  for (std::uint32_t i = 0; i < size; ++i) {
    const std::uint32_t bit = bitOffset + i;
    if ((data[bit / 8] >> (bit % 8)) & 1U) {
      value |= std::uint64_t{1} << i;
    }
  }
  return value;
}

}  // namespace

std::optional<std::uint32_t> HidReportParser::Field::usageAt(std::uint32_t index) const {
  if (!usages.empty()) {
    // Fields beyond the listed usages repeat the last one.
    return usages[std::min<std::size_t>(index, usages.size() - 1)];
  }
  if (hasRange) {
    return usageMinimum + std::min(index, usageMaximum - usageMinimum);
  }
  return std::nullopt;
}

std::optional<HidReportParser> HidReportParser::parse(std::span<const std::uint8_t> descriptor) {
  if (descriptor.size() > maximumDescriptorSize) {
    return std::nullopt;
  }
  HidReportParser parser;
  HidGlobals globals;
  std::vector<HidGlobals> stack;
  HidLocals locals;
  std::size_t position = 0;
  while (position < descriptor.size()) {
    const std::uint8_t prefix = descriptor[position];
    if (prefix == 0xFE) {  // long item: skipped
      if (position + 3 > descriptor.size()) {
        return std::nullopt;
      }
      const std::size_t length = descriptor[position + 1];
      if (position + 3 + length > descriptor.size()) {
        return std::nullopt;
      }
      position += 3 + length;
      continue;
    }
    const std::size_t dataSize = (prefix & 3U) == 3 ? 4 : (prefix & 3U);
    if (position + 1 + dataSize > descriptor.size()) {
      return std::nullopt;
    }
    const std::span<const std::uint8_t> data = descriptor.subspan(position + 1, dataSize);
    position += 1 + dataSize;
    const int type = (prefix >> 2) & 3;
    const int tag = prefix >> 4;
    const std::uint32_t unsignedValue = hidUnsignedData(data);

    if (type == 1) {  // global
      switch (tag) {
        case 0:
          globals.usagePage = unsignedValue & 0xFFFF;
          break;
        case 1:
          globals.logicalMinimum = hidSignedData(data);
          break;
        case 2:
          globals.logicalMaximum = hidSignedData(data);
          globals.logicalMaximumBits = unsignedValue;
          break;
        case 7:
          globals.reportSize = unsignedValue;
          break;
        case 8:
          if (unsignedValue == 0 || unsignedValue > 0xFF) {
            return std::nullopt;
          }
          globals.reportId = static_cast<std::uint8_t>(unsignedValue);
          parser.usesReportIds_ = true;
          break;
        case 9:
          globals.reportCount = unsignedValue;
          break;
        case 10:
          if (stack.size() >= hidMaximumPushDepth) {
            return std::nullopt;
          }
          stack.push_back(globals);
          break;
        case 11:
          if (stack.empty()) {
            return std::nullopt;
          }
          globals = stack.back();
          stack.pop_back();
          break;
        default:
          break;
      }
      continue;
    }
    if (type == 2) {  // local
      const std::uint32_t usage = hidFullUsage(unsignedValue, dataSize, globals.usagePage);
      if (tag == 0 && locals.usages.size() < hidMaximumUsagesPerItem) {
        locals.usages.push_back(usage);
      } else if (tag == 1) {
        locals.usageMinimum = usage;
      } else if (tag == 2) {
        locals.usageMaximum = usage;
      }
      continue;
    }
    if (type != 0) {
      continue;
    }
    // Main items: an input adds its fields to its report; every main item ends the local state.
    if (tag == 8) {
      auto size = std::find_if(parser.reportSizes_.begin(), parser.reportSizes_.end(),
                               [&](const ReportSize& s) { return s.reportId == globals.reportId; });
      if (size == parser.reportSizes_.end()) {
        parser.reportSizes_.push_back({globals.reportId, 0});
        size = parser.reportSizes_.end() - 1;
      }
      const std::uint64_t bits = std::uint64_t{globals.reportSize} * globals.reportCount;
      if (size->bits + bits > maximumReportBits) {
        return std::nullopt;
      }
      const bool constant = (unsignedValue & 1U) != 0;
      const bool variable = (unsignedValue & 2U) != 0;
      const bool usable = !constant && variable && globals.reportSize >= 1 && globals.reportSize <= 32 &&
                          (!locals.usages.empty() || (locals.usageMinimum && locals.usageMaximum &&
                                                      *locals.usageMinimum <= *locals.usageMaximum));
      if (usable) {
        if (parser.fields_.size() >= maximumFields) {
          return std::nullopt;
        }
        Field field;
        field.reportId = globals.reportId;
        field.bitOffset = size->bits;
        field.bitSize = globals.reportSize;
        field.count = globals.reportCount;
        field.usages = locals.usages;
        field.hasRange = locals.usages.empty();
        if (field.hasRange) {
          field.usageMinimum = *locals.usageMinimum;
          field.usageMaximum = *locals.usageMaximum;
        }
        field.isSigned = globals.logicalMinimum < 0;
        field.logicalMaximum = globals.logicalMaximum;
        // A maximum written as a negative number over an unsigned range is meant unsigned.
        if (field.logicalMaximum < globals.logicalMinimum) {
          field.logicalMaximum = globals.logicalMaximumBits;
        }
        parser.fields_.push_back(std::move(field));
      }
      size->bits += static_cast<std::uint32_t>(bits);
    }
    locals = {};
  }
  return parser;
}

const HidReportParser::ReportSize* HidReportParser::reportSize(std::uint8_t reportId) const {
  for (const ReportSize& size : reportSizes_) {
    if (size.reportId == reportId) {
      return &size;
    }
  }
  return nullptr;
}

std::vector<HidInputEvent> HidReportParser::decode(std::span<const std::uint8_t> report) const {
  std::vector<HidInputEvent> events;
  std::uint8_t reportId = 0;
  if (usesReportIds_) {
    if (report.empty()) {
      return events;
    }
    reportId = report[0];
    report = report.subspan(1);
  }
  const ReportSize* size = reportSize(reportId);
  if (size == nullptr || std::uint64_t{report.size()} * 8 < size->bits) {
    return events;
  }
  for (const Field& field : fields_) {
    if (field.reportId != reportId) {
      continue;
    }
    for (std::uint32_t i = 0; i < field.count; ++i) {
      const std::optional<std::uint32_t> usage = field.usageAt(i);
      if (!usage) {
        break;
      }
      const std::uint64_t raw = hidBits(report, field.bitOffset + i * field.bitSize, field.bitSize);
      long long value = static_cast<long long>(raw);
      if (field.isSigned && field.bitSize < 64 && (raw >> (field.bitSize - 1)) & 1U) {
        value -= static_cast<long long>(std::uint64_t{1} << field.bitSize);
      }
      events.push_back(
          {static_cast<int>(*usage >> 16), static_cast<int>(*usage & 0xFFFF), value, field.logicalMaximum});
    }
  }
  return events;
}

}  // namespace zelto
