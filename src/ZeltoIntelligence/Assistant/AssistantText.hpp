#pragma once

#include <string>

namespace zelto {

// A French sentence for the user, translated through the module's text domain "ZeltoIntelligence"
// (the sentence itself when no catalogue translates it).
std::string assistantText(const char* frenchSentence);

}  // namespace zelto
