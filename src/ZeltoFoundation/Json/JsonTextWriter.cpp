#include "ZeltoFoundation/Json/JsonTextWriter.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"

namespace zelto {

namespace {

class JsonTextWriter {
 public:
  std::string text(const JSON& value) {
    write(value);
    return std::move(out_);
  }

 private:
  void write(const JSON& value) {
    switch (value.jsonCase()) {
      case JSON::Case::null:
        out_ += "null";
        return;
      case JSON::Case::bool_:
        out_ += *value.bool_() ? "true" : "false";
        return;
      case JSON::Case::number:
        number(*value.number());
        return;
      case JSON::Case::string:
        string(*value.string());
        return;
      case JSON::Case::array: {
        out_ += '[';
        bool first = true;
        for (const JSON& element : *value.array()) {
          if (!first) out_ += ',';
          first = false;
          write(element);
        }
        out_ += ']';
        return;
      }
      case JSON::Case::object: {
        out_ += '{';
        bool first = true;
        for (const auto& [key, member] : *value.object()) {
          if (!first) out_ += ',';
          first = false;
          string(key);
          out_ += ':';
          write(member);
        }
        out_ += '}';
        return;
      }
    }
  }

  void number(double value) {
    // Halves round away from zero; below 1e15 every integral double is exact as an int64.
    if (std::round(value) == value && std::fabs(value) < 1e15) {
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value)).ptr;
      out_.append(digits, end);
      return;
    }
    out_ += encodeNumber(value).dump();  // refuses NaN and the infinities
  }

  void string(std::string_view text) {
    out_ += '"';
    std::size_t at = 0;
    while (at < text.size()) {
      const auto byte = static_cast<unsigned char>(text[at]);
      if (byte >= 0x80) {
        const std::size_t start = at;
        if (!decodeUtf8Scalar(text, at)) {
          throw EncodingError("Unable to encode text that is not valid UTF-8 in JSON.");
        }
        out_.append(text.substr(start, at - start));
        continue;
      }
      ++at;
      switch (byte) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          if (byte < 0x20) {
            constexpr std::string_view hex = "0123456789abcdef";
            out_ += "\\u00";
            out_ += hex[byte >> 4];
            out_ += hex[byte & 0xF];
          } else {
            out_ += static_cast<char>(byte);
          }
      }
    }
    out_ += '"';
  }

  std::string out_;
};

}  // namespace

std::string writeJsonText(const JSON& value) { return JsonTextWriter().text(value); }

}  // namespace zelto
