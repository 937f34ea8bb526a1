#pragma once

#include <string>

namespace zelto {

// The ICU name of the locale the application shows numbers in (the default QLocale), so that every
// field writes and reads numbers as the rest of the window does.
std::string currentLocaleIdentifier();

}  // namespace zelto
