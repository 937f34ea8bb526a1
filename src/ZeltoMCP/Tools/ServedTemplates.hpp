#pragma once

#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"

namespace zelto {

// The templates the tool server lists, describes and builds, in catalogue order: the one place
// where the server takes its catalogue. It stays empty until the template registry holds the
// catalogue's fixed list, which then takes its place here.
std::vector<TemplateDescriptor> servedTemplates();

}  // namespace zelto
