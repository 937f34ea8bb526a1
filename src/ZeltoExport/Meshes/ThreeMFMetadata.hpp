#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace zelto {

// What a 3MF package tells about its model besides the geometry.
struct ThreeMFMetadata {
  std::string title;
  std::optional<std::string> designer;
  std::optional<std::string> description;              // may hold several lines
  std::chrono::system_clock::time_point creationDate;  // also the time of every ZIP entry
  std::string application;                             // the writing program and its version
  std::map<std::string, std::string> zelto;            // the product's own metadata, by key

  friend bool operator==(const ThreeMFMetadata&, const ThreeMFMetadata&) = default;
};

}  // namespace zelto
