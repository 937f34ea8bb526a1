#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zelto {

// A user-visible French sentence of one module, kept unresolved: `key` is the French sentence
// itself with placeholders, "%@" for a text or a formatted number and "%lld" for an integer,
// `arguments` the already written values that fill them in order, `domain` the text domain of the
// module whose catalogue translates it (the templates module unless said otherwise). Resolution
// happens when the text is shown, so the key stays comparable.
class LocalizedText {
 public:
  // Implicit from a literal: the French sentence is its own key.
  LocalizedText(const char* key);  // NOLINT(google-explicit-constructor)
  explicit LocalizedText(std::string key, std::vector<std::string> arguments = {});

  // A sentence of another module, looked up in that module's text domain.
  static LocalizedText inDomain(std::string domain, std::string key, std::vector<std::string> arguments = {});

  static constexpr const char* templatesDomain = "ZeltoTemplates";

  const std::string& key() const noexcept { return key_; }
  const std::vector<std::string>& arguments() const noexcept { return arguments_; }
  const std::string& domain() const noexcept { return domain_; }

  // The sentence translated for the current locale (the French key itself when no catalogue
  // translates it), with each placeholder replaced by the next argument.
  std::string string() const;

  // The sentence in the French of its key, whatever the locale, with the placeholders filled in:
  // the form addressed to a language model, which always reads French.
  std::string frenchString() const;

  friend bool operator==(const LocalizedText&, const LocalizedText&) = default;

 private:
  // `format` with each placeholder replaced by the next argument.
  std::string filled(const std::string& format) const;

  std::string key_;
  std::vector<std::string> arguments_;
  std::string domain_ = templatesDomain;
};

std::size_t hashValue(const LocalizedText& text);

}  // namespace zelto

template <>
struct std::hash<zelto::LocalizedText> {
  std::size_t operator()(const zelto::LocalizedText& text) const { return zelto::hashValue(text); }
};
