#include "ZeltoIntelligence/Requests/KindAcceptance.hpp"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace zelto {

bool kindAccepts(const ParameterField::Kind& kind, const ParameterValue& value) {
  return std::visit(
      [&value](const auto& payload) {
        using Kind = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Kind, ParameterField::Kind::Length>) {
          const auto length = value.asLength();
          return length.has_value() && payload.range.contains(length->value);
        } else if constexpr (std::is_same_v<Kind, ParameterField::Kind::Integer>) {
          const auto integer = value.asInteger();
          return integer.has_value() && payload.range.contains(*integer);
        } else if constexpr (std::is_same_v<Kind, ParameterField::Kind::Toggle>) {
          return value.asToggle().has_value();
        } else if constexpr (std::is_same_v<Kind, ParameterField::Kind::Choice>) {
          const auto choice = value.asChoice();
          return choice.has_value() &&
                 std::any_of(payload.options.begin(), payload.options.end(),
                             [&choice](const ChoiceOption& option) { return option.id == *choice; });
        } else {
          const auto angle = value.asAngle();
          return angle.has_value() && payload.range.contains(angle->value);
        }
      },
      kind.payload());
}

}  // namespace zelto
