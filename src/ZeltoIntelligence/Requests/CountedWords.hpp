#pragma once

#include <string_view>
#include <vector>

namespace zelto {

// Words that a request counts ("20 dents", "6 rayons"): the number before any of `words` sets the
// integer parameter `key`.
struct CountedWord {
  std::string_view key;
  std::vector<std::string_view> words;
};

// The rows in their fixed order; within a row the first word that gives a count wins.
const std::vector<CountedWord>& countedWords();

}  // namespace zelto
