#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// One match of a pattern: its whole text and the text of each capture group, absent for a group
// that took no part in the match.
struct PatternMatch {
  std::string text;
  std::vector<std::optional<std::string>> groups;
};

// A regular expression in the ICU syntax, compiled once and used without options (case-sensitive).
// Each search runs under a step limit: a search that reaches it, like one that runs out of
// backtracking stack, counts as no match, so that a pasted wall of digits costs bounded time. A
// pattern that does not compile matches nothing. Searching is const and may run on any thread.
class TextPattern {
 public:
  explicit TextPattern(std::string_view pattern);
  ~TextPattern();
  TextPattern(TextPattern&&) noexcept;
  TextPattern& operator=(TextPattern&&) noexcept;

  // The successive non-overlapping matches from left to right, at most `limit` of them; a search
  // stopped by the step limit ends the list.
  std::vector<PatternMatch> matches(std::string_view text, std::size_t limit = static_cast<std::size_t>(-1)) const;
  // The leftmost match.
  std::optional<PatternMatch> firstMatch(std::string_view text) const;
  // Whether there is a match.
  bool matchesSomewhere(std::string_view text) const { return firstMatch(text).has_value(); }

  // `word` with the pattern syntax's metacharacters escaped, matching itself literally.
  static std::string escaped(std::string_view word);

 private:
  struct Compiled;
  std::unique_ptr<const Compiled> compiled_;
};

}  // namespace zelto
