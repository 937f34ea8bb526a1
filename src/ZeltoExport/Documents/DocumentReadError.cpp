#include "ZeltoExport/Documents/DocumentReadError.hpp"

#include <utility>

namespace zelto {

DocumentReadError::DocumentReadError(Case errorCase, std::int64_t version, std::string description)
    : case_(errorCase), version_(version), description_(std::move(description)) {
  switch (case_) {
    case Case::newerVersion:
      message_ = "The document has the newer version " + std::to_string(version_) + ".";
      break;
    case Case::malformed:
      message_ = "The document is damaged: " + description_;
      break;
    case Case::foreign:
      message_ = "The data is not a document of this kind.";
      break;
  }
}

DocumentReadError DocumentReadError::newerVersion(std::int64_t version) {
  return DocumentReadError(Case::newerVersion, version, {});
}

DocumentReadError DocumentReadError::malformed(std::string description) {
  return DocumentReadError(Case::malformed, 0, std::move(description));
}

DocumentReadError DocumentReadError::foreign() { return DocumentReadError(Case::foreign, 0, {}); }

}  // namespace zelto
