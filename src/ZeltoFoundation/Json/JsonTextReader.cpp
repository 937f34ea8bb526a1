#include "ZeltoFoundation/Json/JsonTextReader.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"

namespace zelto {

namespace {

class JsonTextReader {
 public:
  JsonTextReader(std::string_view text, int maximumDepth) : text_(text), maximumDepth_(maximumDepth) {
    countArrayElements();
  }

  JSON document() {
    // A byte order mark may open UTF-8 text; it is no part of the value.
    if (text_.starts_with("\xEF\xBB\xBF")) {
      at_ = 3;
    }
    skipWhiteSpace();
    JSON result = value(0);
    skipWhiteSpace();
    if (at_ != text_.size()) {
      fail("unexpected text after the value");
    }
    return result;
  }

 private:
  // One element count per array, in the order in which the arrays open. The text is not checked
  // here, but a count never exceeds the values the text holds: a comma counts only after a value.
  // A wrong count on invalid text only sizes an allocation that the parse then abandons.
  void countArrayElements() {
    std::vector<std::size_t> open;  // indices into arrayLengths_, or `object`
    constexpr std::size_t object = static_cast<std::size_t>(-1);
    bool valueSinceComma = false;
    const auto valueStarts = [&] {
      if (!valueSinceComma && !open.empty() && open.back() != object && arrayLengths_[open.back()] < UINT32_MAX) {
        ++arrayLengths_[open.back()];
      }
      valueSinceComma = true;
    };
    for (std::size_t at = 0; at < text_.size(); ++at) {
      switch (text_[at]) {
        case '"':
          valueStarts();
          for (++at; at < text_.size() && text_[at] != '"'; ++at) {
            at += text_[at] == '\\' ? 1 : 0;
          }
          break;
        case '[':
        case '{':
          valueStarts();
          if (open.size() == static_cast<std::size_t>(maximumDepth_)) {
            return;  // the parse refuses the text at this depth
          }
          if (text_[at] == '[') {
            open.push_back(arrayLengths_.size());
            arrayLengths_.push_back(0);
          } else {
            open.push_back(object);
          }
          valueSinceComma = false;
          break;
        case ']':
        case '}':
          if (!open.empty()) open.pop_back();
          valueSinceComma = true;
          break;
        case ',':
        case ':':
          valueSinceComma = false;
          break;
        case ' ':
        case '\t':
        case '\n':
        case '\r':
          break;
        default:
          valueStarts();
      }
    }
  }

  [[noreturn]] void fail(std::string_view reason) const {
    throw DecodingError::dataCorrupted(
        {}, "The given data was not valid JSON: " + std::string(reason) + " at byte " + std::to_string(at_) + ".");
  }

  void skipWhiteSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  void expect(char c, std::string_view reason) {
    skipWhiteSpace();
    if (at_ == text_.size() || text_[at_] != c) {
      fail(reason);
    }
    ++at_;
  }

  void literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) {
      fail("invalid literal");
    }
    at_ += word.size();
  }

  JSON value(int depth) {
    if (at_ == text_.size()) {
      fail("unexpected end of text");
    }
    switch (text_[at_]) {
      case 'n':
        literal("null");
        return JSON();
      case 't':
        literal("true");
        return JSON(true);
      case 'f':
        literal("false");
        return JSON(false);
      case '"':
        return JSON(string());
      case '[':
        return array(depth + 1);
      case '{':
        return object(depth + 1);
      default:
        return JSON(number());
    }
  }

  void enter(int depth) const {
    if (depth > maximumDepth_) {
      throw DecodingError::dataCorrupted(
          {}, "The given data nests deeper than " + std::to_string(maximumDepth_) + " levels.");
    }
  }

  JSON array(int depth) {
    enter(depth);
    ++at_;
    JSON::Array elements;
    if (nextArray_ < arrayLengths_.size()) {
      elements.reserve(arrayLengths_[nextArray_]);
    }
    ++nextArray_;
    skipWhiteSpace();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return JSON(std::move(elements));
    }
    while (true) {
      skipWhiteSpace();
      elements.push_back(value(depth));
      skipWhiteSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      expect(']', "expected ',' or ']'");
      return JSON(std::move(elements));
    }
  }

  JSON object(int depth) {
    enter(depth);
    ++at_;
    JSON::Object members;
    skipWhiteSpace();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return JSON(std::move(members));
    }
    while (true) {
      skipWhiteSpace();
      if (at_ == text_.size() || text_[at_] != '"') {
        fail("expected a key");
      }
      std::string key = string();
      expect(':', "expected ':'");
      skipWhiteSpace();
      // A repeated key keeps its last value.
      members.insert_or_assign(std::move(key), value(depth));
      skipWhiteSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      expect('}', "expected ',' or '}'");
      return JSON(std::move(members));
    }
  }

  std::optional<char32_t> hexQuad(std::size_t from) const {
    if (from + 4 > text_.size()) {
      return std::nullopt;
    }
    char32_t unit = 0;
    for (std::size_t i = from; i < from + 4; ++i) {
      const char c = text_[i];
      unit <<= 4;
      if (c >= '0' && c <= '9') {
        unit |= static_cast<char32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        unit |= static_cast<char32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        unit |= static_cast<char32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return unit;
  }

  static void appendUtf8(std::string& text, char32_t scalar) {
    if (scalar < 0x80) {
      text += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
      text += static_cast<char>(0xC0 | (scalar >> 6));
      text += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
      text += static_cast<char>(0xE0 | (scalar >> 12));
      text += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (scalar >> 18));
      text += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (scalar & 0x3F));
    }
  }

  // After "\u": one scalar. A surrogate escape without its partner is valid JSON that no Unicode
  // text can hold (common writers produce it from a string cut inside a pair); it reads as U+FFFD,
  // as ill-formed UTF-8 does in a request, so that the request is still served.
  char32_t escapedScalar() {
    const std::optional<char32_t> unit = hexQuad(at_);
    if (!unit) {
      fail("invalid \\u escape");
    }
    at_ += 4;
    constexpr char32_t replacement = 0xFFFD;
    if (*unit >= 0xDC00 && *unit <= 0xDFFF) {
      return replacement;
    }
    if (*unit < 0xD800 || *unit > 0xDBFF) {
      return *unit;
    }
    if (text_.substr(at_, 2) == "\\u") {
      if (const std::optional<char32_t> low = hexQuad(at_ + 2); low && *low >= 0xDC00 && *low <= 0xDFFF) {
        at_ += 6;
        return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
      }
    }
    return replacement;
  }

  std::string string() {
    ++at_;
    std::string result;
    while (true) {
      // Plain bytes are copied in runs.
      std::size_t end = at_;
      while (end < text_.size() && text_[end] != '"' && text_[end] != '\\' &&
             static_cast<unsigned char>(text_[end]) >= 0x20 && static_cast<unsigned char>(text_[end]) < 0x80) {
        ++end;
      }
      result.append(text_.substr(at_, end - at_));
      at_ = end;
      if (at_ == text_.size()) {
        fail("unterminated string");
      }
      const auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '"') {
        ++at_;
        return result;
      }
      if (byte < 0x20) {
        fail("control character in a string");
      }
      if (byte >= 0x80) {
        std::size_t next = at_;
        if (!decodeUtf8Scalar(text_, next)) {
          fail("ill-formed UTF-8 in a string");
        }
        result.append(text_.substr(at_, next - at_));
        at_ = next;
        continue;
      }
      ++at_;  // the backslash
      if (at_ == text_.size()) {
        fail("unterminated string");
      }
      const char escape = text_[at_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          result += escape;
          break;
        case 'b':
          result += '\b';
          break;
        case 'f':
          result += '\f';
          break;
        case 'n':
          result += '\n';
          break;
        case 'r':
          result += '\r';
          break;
        case 't':
          result += '\t';
          break;
        case 'u':
          appendUtf8(result, escapedScalar());
          break;
        default:
          --at_;
          fail("invalid escape");
      }
    }
  }

  std::size_t digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ - start;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  double number() {
    const std::size_t start = at_;
    if (text_[at_] == '-') ++at_;
    const bool leadingZero = at_ < text_.size() && text_[at_] == '0';
    const std::size_t integral = digits();
    if (integral == 0) {
      at_ = start;
      fail("invalid value");
    }
    if (leadingZero && integral > 1) {
      fail("leading zero in a number");
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (digits() == 0) fail("invalid number");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (digits() == 0) fail("invalid number");
    }
    const std::string_view token = text_.substr(start, at_ - start);
    double result = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), result);
    if (error == std::errc::result_out_of_range) {
      if (overflows(token)) {
        const double infinity =
            token.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        throw DecodingError::dataCorrupted({}, "The number " + numberText(infinity) + " does not fit in a double.");
      }
      return token.front() == '-' ? -0.0 : 0.0;  // below the smallest subnormal
    } else if (error != std::errc() || end != token.data() + token.size()) {
      fail("invalid number");
    }
    return result;
  }

  // Whether a number that no double holds is too large rather than too small: the decimal exponent
  // of its first significant digit decides.
  static bool overflows(std::string_view token) {
    std::size_t at = token.front() == '-' ? 1 : 0;
    std::int64_t integralDigits = 0;
    std::int64_t digitIndex = 0;
    std::optional<std::int64_t> firstSignificant;
    const std::size_t point = std::min(token.find('.'), token.size());
    for (; at < token.size() && token[at] != 'e' && token[at] != 'E'; ++at) {
      if (token[at] == '.') continue;
      if (token[at] != '0' && !firstSignificant) firstSignificant = digitIndex;
      ++digitIndex;
      if (at < point) ++integralDigits;
    }
    std::int64_t exponent = 0;
    if (at < token.size()) {
      ++at;
      bool negative = false;
      if (token[at] == '+' || token[at] == '-') negative = token[at++] == '-';
      for (; at < token.size(); ++at) {
        // Saturated: beyond any double either way.
        exponent = std::min<std::int64_t>(exponent * 10 + (token[at] - '0'), std::int64_t{1} << 40);
      }
      exponent = negative ? -exponent : exponent;
    }
    return firstSignificant && integralDigits - 1 - *firstSignificant + exponent > 0;
  }

  std::string_view text_;
  int maximumDepth_;
  std::size_t at_ = 0;
  std::vector<std::uint32_t> arrayLengths_;
  std::size_t nextArray_ = 0;
};

}  // namespace

JSON readJsonText(std::string_view text, int maximumDepth) { return JsonTextReader(text, maximumDepth).document(); }

}  // namespace zelto
