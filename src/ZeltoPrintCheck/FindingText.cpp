#include "ZeltoPrintCheck/FindingText.hpp"

#include <cmath>
#include <utility>

#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

LocalizedText findingText(const char* key, std::vector<std::string> arguments) {
  return LocalizedText::inDomain(printCheckTextDomain, key, std::move(arguments));
}

std::string findingNumber(double value, int minimumFractionDigits, int maximumFractionDigits) {
  return localizedDecimalText(value, maximumFractionDigits, {}, {.minimumFractionDigits = minimumFractionDigits});
}

double roundedTo(double value, double step) {
  // Dividing by the step's reciprocal keeps 0.01-steps exact where multiplying by 0.01 would not.
  const double inverse = std::round(1.0 / step);
  return std::round(value * inverse) / inverse;
}

}  // namespace zelto
