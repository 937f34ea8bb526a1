#pragma once

#include <string>
#include <string_view>

namespace zelto {

enum class XmlPlace { text, attribute };

// Appends `text` so that it stays well-formed XML 1.0 wherever it lands: "&", "<", ">" and the
// double quotation mark become entities; bytes that are not UTF-8 and characters XML forbids
// become U+FFFD. In an attribute, TAB, LF and CR become character references so that parsers keep
// them instead of folding them into spaces.
void appendXmlEscaped(std::string& out, std::string_view text, XmlPlace place);

}  // namespace zelto
