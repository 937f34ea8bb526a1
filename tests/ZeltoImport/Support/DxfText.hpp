#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zelto {

// A DXF file whose ENTITIES section holds `entityLines` (code and value lines alternating), with a
// HEADER stating $INSUNITS `units` unless that is absent. The first entity line is line
// dxfFirstEntityLine(units).
inline std::string dxfText(std::initializer_list<std::string_view> entityLines, std::optional<int> units = 4) {
  std::string text;
  if (units) {
    text += "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(*units) + "\n0\nENDSEC\n";
  }
  text += "0\nSECTION\n2\nENTITIES\n";
  for (const std::string_view line : entityLines) {
    text += line;
    text += '\n';
  }
  text += "0\nENDSEC\n0\nEOF\n";
  return text;
}

inline int dxfFirstEntityLine(std::optional<int> units = 4) { return units ? 15 : 5; }

}  // namespace zelto
