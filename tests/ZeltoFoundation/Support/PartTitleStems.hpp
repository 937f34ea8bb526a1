#pragma once

#include <string>
#include <vector>

namespace zelto::testing {

// A part's title and the stem of the files it leaves by: every way out (the export sheet, the
// slicer hand-off, the command line, the bus and the tool server) names them alike.
struct PartTitleStem {
  std::string title;
  std::string stem;
};

// Titles whose invisible characters would hide what the name starts with, or that leave nothing.
inline const std::vector<PartTitleStem>& partTitleStems() {
  static const std::vector<PartTitleStem> rows = {
      {"Bac 3/2", "Bac 3-2"},
      {"\uFEFF-bom", "bom"},
      {"\uFEFFBac", "Bac"},
      {"\u200B.cache", "cache"},
      {"\u200BBac", "Bac"},
      {"Ba\u2060c\u00AD \u200D", "Bac"},
      {"..", "Zelto"},
      {"\u200B\uFEFF", "Zelto"},
  };
  return rows;
}

}  // namespace zelto::testing
