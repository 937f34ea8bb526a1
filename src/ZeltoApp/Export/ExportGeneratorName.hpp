#pragma once

#include <string>

namespace zelto {

// The name written as the generator of exported files and documents: "Zelto " and the
// application's version, or "Zelto ?" when the version is not set.
std::string exportGeneratorName();

}  // namespace zelto
