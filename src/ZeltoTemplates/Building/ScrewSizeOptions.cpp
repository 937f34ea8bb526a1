#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"

#include <string>

#include "ZeltoGeometry/MetricSize.hpp"

namespace zelto {

std::vector<ChoiceOption> screwSizeOptions() {
  std::vector<ChoiceOption> options;
  options.reserve(allMetricSizes.size());
  for (const MetricSize size : allMetricSizes) {
    const std::string name(rawValue(size));
    options.emplace_back(name, LocalizedText(name));
  }
  return options;
}

}  // namespace zelto
