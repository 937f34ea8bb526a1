#include "ZeltoTemplates/Model/LocalizedText.hpp"

#include <libintl.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

namespace {

// The single place where texts are looked up. Without an installed catalogue gettext hands the
// key back, which is the French sentence.
std::string lookUp(const std::string& domain, const std::string& key) { return dgettext(domain.c_str(), key.c_str()); }

}  // namespace

LocalizedText::LocalizedText(const char* key) : key_(key) {}

LocalizedText::LocalizedText(std::string key, std::vector<std::string> arguments)
    : key_(std::move(key)), arguments_(std::move(arguments)) {}

LocalizedText LocalizedText::inDomain(std::string domain, std::string key, std::vector<std::string> arguments) {
  LocalizedText text(std::move(key), std::move(arguments));
  text.domain_ = std::move(domain);
  return text;
}

std::string LocalizedText::string() const { return filled(lookUp(domain_, key_)); }

std::string LocalizedText::frenchString() const { return filled(key_); }

std::string LocalizedText::filled(const std::string& format) const {
  constexpr std::string_view textPlaceholder = "%@";
  constexpr std::string_view integerPlaceholder = "%lld";
  std::string result;
  result.reserve(format.size());
  std::size_t next = 0;
  std::size_t position = 0;
  while (next < arguments_.size()) {
    const std::size_t text = format.find(textPlaceholder, position);
    const std::size_t integer = format.find(integerPlaceholder, position);
    const std::size_t found = std::min(text, integer);
    if (found == std::string::npos) {
      break;
    }
    result.append(format, position, found - position);
    result += arguments_[next++];
    position = found + (found == text ? textPlaceholder.size() : integerPlaceholder.size());
  }
  result.append(format, position, std::string::npos);
  return result;
}

std::size_t hashValue(const LocalizedText& text) {
  std::size_t seed = hashCombine(std::hash<std::string>{}(text.domain()), std::hash<std::string>{}(text.key()));
  for (const std::string& argument : text.arguments()) {
    seed = hashCombine(seed, std::hash<std::string>{}(argument));
  }
  return seed;
}

}  // namespace zelto
