#include "ZeltoFoundation/Json/JsonDecoding.hpp"

#include <algorithm>
#include <cmath>

#include "ZeltoFoundation/Json/OverflowTolerantParsing.hpp"
#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

namespace {

std::string foundText(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::binary:
      return "binary data";
    case nlohmann::json::value_t::discarded:
      break;
  }
  return "an invalid value";
}

std::string rangeText(std::int64_t minimum, std::int64_t maximum) {
  return integerText(minimum) + "..." + integerText(maximum);
}

// A reader that only follows nesting, and stops at the first container deeper than the limit (the
// outermost container is at depth 1) or at the first syntax error, which the full parse reports.
class DepthLimit {
 public:
  explicit DepthLimit(int maximum) : maximum_(maximum) {}

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(nlohmann::json::number_integer_t) { return true; }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return true; }
  bool number_float(nlohmann::json::number_float_t, const nlohmann::json::string_t&) { return true; }
  bool string(nlohmann::json::string_t&) { return true; }
  bool binary(nlohmann::json::binary_t&) { return true; }
  bool key(nlohmann::json::string_t&) { return true; }
  bool start_object(std::size_t) { return open(); }
  bool start_array(std::size_t) { return open(); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

  bool exceeded() const { return exceeded_; }

 private:
  bool open() {
    exceeded_ = ++depth_ > maximum_;
    return !exceeded_;
  }
  bool close() {
    --depth_;
    return true;
  }

  int maximum_;
  int depth_ = 0;
  bool exceeded_ = false;
};

// Whether `token` is exactly one JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isNumberToken(std::string_view token) {
  std::size_t at = 0;
  const auto digitsFrom = [&] {
    const std::size_t start = at;
    while (at < token.size() && token[at] >= '0' && token[at] <= '9') ++at;
    return at - start;
  };
  if (at < token.size() && token[at] == '-') ++at;
  const bool leadingZero = at < token.size() && token[at] == '0';
  const std::size_t integral = digitsFrom();
  if (integral == 0 || (leadingZero && integral > 1)) return false;
  if (at < token.size() && token[at] == '.') {
    ++at;
    if (digitsFrom() == 0) return false;
  }
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
    if (digitsFrom() == 0) return false;
  }
  return at == token.size();
}

// Whether a number token is too large for a double, as the parser judges it.
bool overflows(std::string_view token) {
  if (!isNumberToken(token)) return false;
  try {
    [[maybe_unused]] const nlohmann::json number = nlohmann::json::parse(token.begin(), token.end());
    return false;
  } catch (const nlohmann::json::out_of_range&) {
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// Outside strings, a run of number characters that starts with a digit or a minus sign is a number
// token in valid JSON. Gives the text with each overflowing token replaced by 0, and the numbers
// of those tokens (counting every number token in document order) with their signs.
std::string withoutOverflows(std::string_view text, std::vector<std::pair<std::size_t, bool>>& overflowing) {
  std::string copy;
  copy.reserve(text.size());
  std::size_t ordinal = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      std::size_t end = at + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      copy.append(text.substr(at, end - at));
      at = end;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = at + 1;
      while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos) ++end;
      const std::string_view token = text.substr(at, end - at);
      if (overflows(token)) {
        overflowing.emplace_back(ordinal, c == '-');
        copy += '0';
      } else {
        copy.append(token);
      }
      ++ordinal;
      at = end;
    } else {
      copy += c;
      ++at;
    }
  }
  return copy;
}

// Builds the value as the library does, putting the infinities back at the numbers they stood for.
class OverflowRestoringBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  OverflowRestoringBuilder(nlohmann::json& root, const std::vector<std::pair<std::size_t, bool>>& overflowing)
      : json_sax_dom_parser(root), overflowing_(overflowing) {}

  bool number_integer(nlohmann::json::number_integer_t value) {
    return restored() || json_sax_dom_parser::number_integer(value);
  }
  bool number_unsigned(nlohmann::json::number_unsigned_t value) {
    return restored() || json_sax_dom_parser::number_unsigned(value);
  }
  bool number_float(nlohmann::json::number_float_t value, const nlohmann::json::string_t& text) {
    return restored() || json_sax_dom_parser::number_float(value, text);
  }

 private:
  // Whether the current number is an overflowing one, which is then stored as an infinity.
  bool restored() {
    const std::size_t ordinal = ordinal_++;
    if (next_ == overflowing_.size() || overflowing_[next_].first != ordinal) return false;
    const double infinity = std::numeric_limits<double>::infinity();
    json_sax_dom_parser::number_float(overflowing_[next_].second ? -infinity : infinity, "0");
    ++next_;
    return true;
  }

  const std::vector<std::pair<std::size_t, bool>>& overflowing_;
  std::size_t ordinal_ = 0;
  std::size_t next_ = 0;
};

void requireDepthWithin(std::string_view text, int maximumDepth) {
  DepthLimit limit(maximumDepth);
  nlohmann::json::sax_parse(text.begin(), text.end(), &limit);
  if (limit.exceeded()) {
    throw DecodingError::dataCorrupted({},
                                       "The given data nests deeper than " + std::to_string(maximumDepth) + " levels.");
  }
}

DecodingError notJson(const nlohmann::json::exception& error) {
  return DecodingError::dataCorrupted({}, std::string("The given data was not valid JSON: ") + error.what());
}

nlohmann::json parsedKeepingOverflows(std::string_view text, int maximumDepth) {
  std::vector<std::pair<std::size_t, bool>> overflowing;
  const std::string copy = withoutOverflows(text, overflowing);
  // The first depth check stopped at the first overflowing number.
  requireDepthWithin(copy, maximumDepth);
  nlohmann::json result;
  OverflowRestoringBuilder builder(result, overflowing);
  nlohmann::json::sax_parse(copy.begin(), copy.end(), &builder);
  return result;
}

}  // namespace

JsonReader::JsonReader(const nlohmann::json& value, std::string codingPath)
    : value_(&value), codingPath_(std::move(codingPath)) {}

void JsonReader::failExpecting(std::string_view expected) const {
  std::string description = "Expected " + std::string(expected) + " but found " + foundText(*value_) + ".";
  if (value_->is_null()) {
    throw DecodingError::valueNotFound(codingPath_, std::move(description));
  }
  throw DecodingError::typeMismatch(codingPath_, std::move(description));
}

DecodingError JsonReader::otherFailure(const std::exception& error) const {
  return DecodingError::dataCorrupted(codingPath_, error.what());
}

bool JsonReader::contains(std::string_view key) const {
  return value_->is_object() && value_->find(key) != value_->end();
}

JsonReader JsonReader::required(std::string_view key) const {
  if (!value_->is_object()) {
    failExpecting("an object");
  }
  const auto found = value_->find(key);
  if (found == value_->end()) {
    throw DecodingError::keyNotFound(codingPath_, key);
  }
  return JsonReader(*found, codingPathOfKey(codingPath_, key));
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::members() const {
  if (!value_->is_object()) {
    failExpecting("an object");
  }
  std::vector<std::pair<std::string, JsonReader>> result;
  result.reserve(value_->size());
  for (const auto& [key, member] : value_->items()) {
    result.emplace_back(key, JsonReader(member, codingPathOfKey(codingPath_, key)));
  }
  return result;
}

std::optional<JsonReader> JsonReader::optional(std::string_view key) const {
  if (!value_->is_object()) {
    failExpecting("an object");
  }
  const auto found = value_->find(key);
  if (found == value_->end() || found->is_null()) {
    return std::nullopt;
  }
  return JsonReader(*found, codingPathOfKey(codingPath_, key));
}

std::vector<JsonReader> JsonReader::elements() const {
  if (!value_->is_array()) {
    failExpecting("an array");
  }
  std::vector<JsonReader> result;
  result.reserve(value_->size());
  std::size_t index = 0;
  for (const nlohmann::json& element : *value_) {
    result.emplace_back(element, codingPathOfIndex(codingPath_, index));
    ++index;
  }
  return result;
}

double JsonReader::number() const {
  switch (value_->type()) {
    case nlohmann::json::value_t::number_integer:
      return static_cast<double>(value_->get_ref<const nlohmann::json::number_integer_t&>());
    case nlohmann::json::value_t::number_unsigned:
      return static_cast<double>(value_->get_ref<const nlohmann::json::number_unsigned_t&>());
    case nlohmann::json::value_t::number_float: {
      const double value = value_->get_ref<const nlohmann::json::number_float_t&>();
      if (!std::isfinite(value)) {
        // JSON text cannot hold it; only a value built in memory can.
        throw DecodingError::dataCorrupted(codingPath_, "The number " + numberText(value) + " is not finite.");
      }
      return value;
    }
    default:
      failExpecting("a number");
  }
}

float JsonReader::singlePrecision() const {
  const double value = number();
  if (std::fabs(value) > FLT_MAX) {
    throw DecodingError::dataCorrupted(
        codingPath_, "The number " + numberText(value) + " does not fit in a single-precision float.");
  }
  return static_cast<float>(value);
}

std::int64_t JsonReader::integerWithin(std::int64_t minimum, std::int64_t maximum) const {
  const auto outOfRange = [&](const std::string& number) {
    return DecodingError::dataCorrupted(
        codingPath_, "The number " + number + " does not fit in " + rangeText(minimum, maximum) + ".");
  };
  switch (value_->type()) {
    case nlohmann::json::value_t::number_integer: {
      const std::int64_t value = value_->get_ref<const nlohmann::json::number_integer_t&>();
      if (value < minimum || value > maximum) {
        throw outOfRange(integerText(value));
      }
      return value;
    }
    case nlohmann::json::value_t::number_unsigned: {
      const std::uint64_t value = value_->get_ref<const nlohmann::json::number_unsigned_t&>();
      if (maximum < 0 || value > static_cast<std::uint64_t>(maximum) || std::cmp_less(value, minimum)) {
        throw outOfRange(std::to_string(value));
      }
      return static_cast<std::int64_t>(value);
    }
    case nlohmann::json::value_t::number_float: {
      const double value = value_->get_ref<const nlohmann::json::number_float_t&>();
      if (!std::isfinite(value) || std::trunc(value) != value) {
        throw DecodingError::dataCorrupted(codingPath_, "The number " + numberText(value) + " is not an integer.");
      }
      // The bounds are powers of two or one less, so `maximum + 1` as a double is exact.
      if (value < static_cast<double>(minimum) || value >= static_cast<double>(maximum) + 1.0) {
        throw outOfRange(numberText(value));
      }
      return static_cast<std::int64_t>(value);
    }
    default:
      failExpecting("an integer");
  }
}

bool JsonReader::boolean() const {
  if (!value_->is_boolean()) {
    failExpecting("a boolean");
  }
  return value_->get<bool>();
}

std::string JsonReader::string() const {
  if (!value_->is_string()) {
    failExpecting("a string");
  }
  return value_->get_ref<const std::string&>();
}

JsonKeyedCase JsonReader::keyedCase(std::initializer_list<std::string_view> caseNames) const {
  if (!value_->is_object()) {
    failExpecting("an object");
  }
  std::optional<std::size_t> foundIndex;
  std::size_t foundCount = 0;
  std::size_t index = 0;
  for (const std::string_view name : caseNames) {
    if (value_->find(name) != value_->end()) {
      foundIndex = index;
      ++foundCount;
    }
    ++index;
  }
  if (foundCount != 1) {
    throw DecodingError::typeMismatch(codingPath_, "Invalid number of keys found, expected one.");
  }
  const std::string_view name = *(caseNames.begin() + static_cast<std::ptrdiff_t>(*foundIndex));
  return JsonKeyedCase{*foundIndex, std::string(name), required(name)};
}

nlohmann::json parseJson(std::string_view text, int maximumDepth) {
  // Depth is counted in a first pass of its own: the library's parser callback would do it, but it
  // looks at a container's parent again after each one that closes, which is quadratic in siblings.
  requireDepthWithin(text, maximumDepth);
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& error) {
    throw notJson(error);
  }
}

nlohmann::json parseJsonKeepingOverflows(std::string_view text, int maximumDepth) {
  requireDepthWithin(text, maximumDepth);
  try {
    try {
      return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::out_of_range&) {
      // Rare: the text is read again without the numbers a double cannot hold.
      return parsedKeepingOverflows(text, maximumDepth);
    }
  } catch (const nlohmann::json::exception& error) {
    throw notJson(error);
  }
}

}  // namespace zelto
