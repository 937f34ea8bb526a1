#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/ChoiceOption.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"

namespace zelto {

class ParameterValues;

// One parameter of a template's form: its key, French label and help, kind, and where and when the
// inspector shows it.
class ParameterField {
 public:
  // What the parameter holds. The cases stand in the order of ParameterValue's cases, so that
  // each kind has exactly one matching value case.
  class Kind {
   public:
    struct Length {
      ClosedRange<double> range;  // millimetres
      double step;                // for stepping controls; validation ignores it
      Millimeters default_;
    };
    struct Integer {
      ClosedRange<std::int64_t> range;
      std::int64_t default_;
    };
    struct Toggle {
      bool default_;
    };
    struct Choice {
      std::vector<ChoiceOption> options;
      std::string default_;  // identifier of the preselected option
    };
    struct Angle {
      ClosedRange<double> range;  // degrees
      Degrees default_;
    };
    using Payload = std::variant<Length, Integer, Toggle, Choice, Angle>;

    static Kind length(ClosedRange<double> range, double step, Millimeters default_);
    static Kind integer(ClosedRange<std::int64_t> range, std::int64_t default_);
    static Kind toggle(bool default_);
    static Kind choice(std::vector<ChoiceOption> options, std::string default_);
    static Kind angle(ClosedRange<double> range, Degrees default_);

    const Payload& payload() const noexcept { return payload_; }

    // The value case that matches this kind.
    ParameterValue::Case valueCase() const noexcept { return static_cast<ParameterValue::Case>(payload_.index()); }

    // The value of the matching case that carries the kind's default.
    ParameterValue defaultValue() const;

   private:
    // The alternative is placed straight into the variant: moving a whole variant trips GCC's
    // uninitialised-use analysis under the sanitizers.
    template <class Alternative>
    explicit Kind(Alternative alternative) : payload_(std::in_place_type<Alternative>, std::move(alternative)) {}

    Payload payload_;
  };

  // Show the field while the controlling field `key` holds one of `values`.
  struct Visibility {
    std::string key;
    std::unordered_set<ParameterValue> values;

    Visibility(std::string key, std::unordered_set<ParameterValue> values);

    // Shown while the toggle `key` is on.
    static Visibility enabled(std::string key);

    friend bool operator==(const Visibility&, const Visibility&) = default;
  };

  std::string key;
  LocalizedText label;
  LocalizedText help;
  Kind kind;
  std::optional<LocalizedText> section;  // absent: an untitled group
  std::optional<Visibility> visibility;  // absent: always shown

  ParameterField(std::string key, LocalizedText label, LocalizedText help, Kind kind,
                 std::optional<LocalizedText> section = std::nullopt,
                 std::optional<Visibility> visibleWhen = std::nullopt);

  // Fields are identified by their key.
  const std::string& id() const noexcept { return key; }

  // Whether the inspector shows the field: always without a rule; with one, only while the
  // controlling key holds a value of the rule's set.
  bool isVisible(const ParameterValues& values) const;
};

std::size_t hashValue(const ParameterField::Visibility& visibility);

}  // namespace zelto

template <>
struct std::hash<zelto::ParameterField::Visibility> {
  std::size_t operator()(const zelto::ParameterField::Visibility& visibility) const {
    return zelto::hashValue(visibility);
  }
};
