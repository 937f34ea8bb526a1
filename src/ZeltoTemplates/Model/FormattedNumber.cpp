#include "ZeltoTemplates/Model/FormattedNumber.hpp"

#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

std::string formattedNumber(double value) { return localizedDecimalText(value, 1); }

}  // namespace zelto
