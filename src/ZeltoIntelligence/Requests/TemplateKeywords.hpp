#pragma once

#include <string_view>
#include <vector>

namespace zelto {

// The words that name a catalogue template outright, by template identifier. A template without
// an entry is never recognised by keyword.
struct TemplateKeywordEntry {
  std::string_view templateID;
  std::vector<std::string_view> keywords;
};

// Built once on first use; the order of the entries plays no part.
const std::vector<TemplateKeywordEntry>& templateKeywords();

}  // namespace zelto
