#include "ZeltoFoundation/Json/EncodingError.hpp"

#include <utility>

namespace zelto {

EncodingError::EncodingError(std::string description) : description_(std::move(description)) {}

}  // namespace zelto
