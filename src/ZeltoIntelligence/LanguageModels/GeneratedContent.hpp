#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// A structured reply of a model: JSON whose object members keep the order in which the model wrote
// them. Reads are strict and name the property that failed.
class GeneratedContent {
 public:
  // The reply text is not JSON, or not the JSON a schema asked for.
  class ParsingError : public std::exception {
   public:
    ParsingError(std::string rawContent, std::string debugDescription);
    const std::string& rawContent() const noexcept { return rawContent_; }
    const std::string& debugDescription() const noexcept { return debugDescription_; }
    const char* what() const noexcept override { return debugDescription_.c_str(); }

   private:
    std::string rawContent_;
    std::string debugDescription_;
  };

  // A property is missing or holds a value of another type.
  class ReadingError : public std::exception {
   public:
    ReadingError(std::string property, std::string description);
    const std::string& property() const noexcept { return property_; }
    const char* what() const noexcept override { return message_.c_str(); }

   private:
    std::string property_;
    std::string message_;
  };

  // Replies are bounded: longer text or deeper nesting is refused rather than read.
  static constexpr std::size_t maximumLength = 1 << 20;
  static constexpr int maximumDepth = 64;

  GeneratedContent() = default;
  explicit GeneratedContent(nlohmann::ordered_json json) : json_(std::move(json)) {}

  // The content of a reply text; throws ParsingError.
  static GeneratedContent parse(std::string_view jsonText);

  const nlohmann::ordered_json& json() const noexcept { return json_; }

  // The JSON text, object members in their order.
  std::string jsonString() const;

  // Object members in their order; empty for any other value.
  std::vector<std::string> propertyNames() const;
  bool contains(std::string_view property) const;

  // Typed reads of one property; each throws ReadingError naming it when the property is missing
  // (or null) or of another type.
  GeneratedContent value(std::string_view property) const;
  std::string string(std::string_view property) const;
  // An integral number (3.0 included); one beyond the range of int64 gives the nearest bound,
  // which callers clamp and report. 2.5 or "3" fails.
  std::int64_t integer(std::string_view property) const;
  double number(std::string_view property) const;
  bool boolean(std::string_view property) const;
  std::vector<GeneratedContent> elements(std::string_view property) const;

  // Absent when the property is missing or null; otherwise as the reads above.
  std::optional<std::string> optionalString(std::string_view property) const;
  std::optional<std::int64_t> optionalInteger(std::string_view property) const;
  std::optional<double> optionalNumber(std::string_view property) const;

  friend bool operator==(const GeneratedContent& a, const GeneratedContent& b) { return a.json_ == b.json_; }

 private:
  const nlohmann::ordered_json& required(std::string_view property) const;

  nlohmann::ordered_json json_;
};

}  // namespace zelto
