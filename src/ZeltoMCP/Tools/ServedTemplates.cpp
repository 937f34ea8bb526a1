#include "ZeltoMCP/Tools/ServedTemplates.hpp"

namespace zelto {

std::vector<TemplateDescriptor> servedTemplates() { return {}; }

}  // namespace zelto
