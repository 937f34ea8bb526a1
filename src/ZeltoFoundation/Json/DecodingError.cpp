#include "ZeltoFoundation/Json/DecodingError.hpp"

#include <utility>

namespace zelto {

namespace {

std::string_view kindText(DecodingError::Kind kind) {
  switch (kind) {
    case DecodingError::Kind::keyNotFound:
      return "Key not found";
    case DecodingError::Kind::valueNotFound:
      return "Value not found";
    case DecodingError::Kind::typeMismatch:
      return "Type mismatch";
    case DecodingError::Kind::dataCorrupted:
      return "Data corrupted";
  }
  return "Decoding error";
}

std::string joinPaths(std::string_view parent, std::string_view child) {
  if (parent.empty()) {
    return std::string(child);
  }
  if (child.empty()) {
    return std::string(parent);
  }
  std::string path(parent);
  if (child.front() != '[') {
    path += '.';
  }
  path += child;
  return path;
}

}  // namespace

DecodingError::DecodingError(Kind kind, std::string codingPath, std::string description)
    : kind_(kind), codingPath_(std::move(codingPath)), description_(std::move(description)) {
  message_ = std::string(kindText(kind_));
  message_ += codingPath_.empty() ? std::string(" at the top level") : " at " + codingPath_;
  message_ += ": ";
  message_ += description_;
}

DecodingError DecodingError::keyNotFound(std::string codingPath, std::string_view key) {
  return DecodingError(Kind::keyNotFound, std::move(codingPath),
                       "No value associated with key \"" + std::string(key) + "\".");
}

DecodingError DecodingError::typeMismatch(std::string codingPath, std::string description) {
  return DecodingError(Kind::typeMismatch, std::move(codingPath), std::move(description));
}

DecodingError DecodingError::valueNotFound(std::string codingPath, std::string description) {
  return DecodingError(Kind::valueNotFound, std::move(codingPath), std::move(description));
}

DecodingError DecodingError::dataCorrupted(std::string codingPath, std::string description) {
  return DecodingError(Kind::dataCorrupted, std::move(codingPath), std::move(description));
}

DecodingError DecodingError::prefixed(std::string_view parentPath) const {
  return DecodingError(kind_, joinPaths(parentPath, codingPath_), description_);
}

std::string codingPathOfKey(std::string_view parentPath, std::string_view key) {
  if (parentPath.empty()) {
    return std::string(key);
  }
  std::string path(parentPath);
  path += '.';
  path += key;
  return path;
}

std::string codingPathOfIndex(std::string_view parentPath, std::size_t index) {
  return std::string(parentPath) + "[" + std::to_string(index) + "]";
}

}  // namespace zelto
