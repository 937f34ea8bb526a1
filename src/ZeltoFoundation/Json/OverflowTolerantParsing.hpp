#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace zelto {

// `parseJson`, except that a number too large for a double (1e400) is kept as an infinity instead
// of making the whole text unreadable. Every strict number reader refuses it where it reads it,
// with the value's path; readers that skip the member never see it. For files whose header must be
// told apart from a damaged body.
nlohmann::json parseJsonKeepingOverflows(std::string_view text, int maximumDepth = 512);

}  // namespace zelto
