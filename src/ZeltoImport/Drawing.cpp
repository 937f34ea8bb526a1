#include "ZeltoImport/Drawing.hpp"

#include <utility>

#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImportError.hpp"

namespace zelto {

void Drawing::requireRoom() const {
  if (static_cast<std::int64_t>(segments.size()) >= ImportLimits::maximumEntities) {
    throw ProfileImportError::tooManyEntities();
  }
}

void Drawing::append(Segment segment) {
  requireRoom();
  segments.push_back(std::move(segment));
}

}  // namespace zelto
