#pragma once

#include <string_view>
#include <vector>

// The fixed word lists of request reading and template recognition, in their significant order.
namespace zelto::requestWords {

// Negations that turn a keyword off, compared as whole words ("pas de" as two).
const std::vector<std::string_view>& keywordNegations();
// Phrases that make the bottom keyword ("fond", "bottom") mean an open bottom.
const std::vector<std::string_view>& openBottomPhrases();
// Words for dividers, then for compartments; dividers are read before compartments.
const std::vector<std::string_view>& dividerWords();
const std::vector<std::string_view>& compartmentWords();
// Negations of compartments, compared as whole words.
const std::vector<std::string_view>& compartmentNegations();

// Words that make a lone cylinder a tube.
const std::vector<std::string_view>& hollowWords();
// Brick words: any of the gate words makes a request about bricks; the others pick the brick part.
const std::vector<std::string_view>& brickGateWords();
const std::vector<std::string_view>& brickPencilCupWords();
const std::vector<std::string_view>& brickBookendWords();
const std::vector<std::string_view>& brickBoxWords();
// Gridfinity label words: a label-tab phrase means a bin with a tab; otherwise a label word before
// any bin word means the label itself.
const std::vector<std::string_view>& labelTabPhrases();
const std::vector<std::string_view>& labelWords();
const std::vector<std::string_view>& binWords();
// Words of a feature added to a basic shape, and of accessories that no template makes.
const std::vector<std::string_view>& featureWords();
const std::vector<std::string_view>& accessoryWords();

}  // namespace zelto::requestWords
