#include "ZeltoFoundation/Files/FileWriteError.hpp"

#include <cstring>
#include <utility>

namespace zelto {

FileWriteError::FileWriteError(std::string path, int code)
    : path_(std::move(path)), code_(code), description_("Unable to write " + path_ + ": " + std::strerror(code)) {}

}  // namespace zelto
