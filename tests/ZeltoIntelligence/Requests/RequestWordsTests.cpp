#include "ZeltoIntelligence/Requests/RequestWords.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "ZeltoFoundation/Text/CanonicalEquivalence.hpp"
#include "ZeltoIntelligence/Requests/CountedWords.hpp"
#include "ZeltoIntelligence/Requests/ParameterKeywords.hpp"
#include "ZeltoIntelligence/Requests/TemplateKeywords.hpp"

namespace zelto {
namespace requestWordsTests {

// Searches compare composed texts with the words as written, so every word must be written
// composed ("é" as one character) to be found in a request that spells it decomposed.
TEST(RequestWordsTests, EveryWordIsWrittenComposed) {
  namespace words = requestWords;
  std::vector<std::vector<std::string_view>> lists{
      words::keywordNegations(), words::openBottomPhrases(),    words::dividerWords(),
      words::compartmentWords(), words::compartmentNegations(), words::hollowWords(),
      words::brickGateWords(),   words::brickPencilCupWords(),  words::brickBookendWords(),
      words::brickBoxWords(),    words::labelTabPhrases(),      words::labelWords(),
      words::binWords(),         words::featureWords(),         words::accessoryWords(),
  };
  for (const ParameterKeyword& row : parameterKeywords()) {
    lists.push_back(row.synonyms);
  }
  for (const TemplateKeywordEntry& entry : templateKeywords()) {
    lists.push_back(entry.keywords);
  }
  for (const CountedWord& row : countedWords()) {
    lists.push_back(row.words);
  }
  for (const std::vector<std::string_view>& list : lists) {
    ASSERT_FALSE(list.empty());
    for (const std::string_view word : list) {
      EXPECT_FALSE(word.empty());
      EXPECT_EQ(canonicalComposition(word), word);
    }
  }
  EXPECT_EQ(parameterKeywords().size(), 42U);
  EXPECT_EQ(countedWords().size(), 7U);
}

}  // namespace requestWordsTests
}  // namespace zelto
