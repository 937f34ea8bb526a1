#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/ParameterLiteral.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto {

// A template's parameter form: its fields in display order. Field keys are unique within a
// schema; where a definition repeats one, the first field with the key is the one that counts.
class ParameterSchema {
 public:
  // A group of consecutive fields that share a section title (absent: untitled).
  struct Section {
    std::optional<LocalizedText> title;
    std::vector<ParameterField> fields;
  };

  std::vector<ParameterField> fields;

  ParameterSchema() = default;
  explicit ParameterSchema(std::vector<ParameterField> fields);

  // The fields grouped for display: a field joins the group before it when their titles have the
  // same key (or both are absent); a title that recurs later starts a new group.
  std::vector<Section> sections() const;

  // The first field with `key`, or null. The pointer is valid while `fields` is unchanged.
  const ParameterField* field(std::string_view key) const;

  // Every field's key mapped to its kind's default.
  ParameterValues defaults() const;

  // The defaults, overridden by the given values for the schema's keys (unchanged, whatever their
  // case); keys that name no field are dropped.
  ParameterValues completed(const ParameterValues& values) const;

  // The schema check, all issues blocking: unknown keys first (sorted), then at most one issue
  // per field in schema order. Range bounds are written for `localeIdentifier` (an ICU locale
  // name; empty means the current locale). Never fails.
  std::vector<ValidationIssue> validate(const ParameterValues& values, std::string_view localeIdentifier = {}) const;

  // Every entry as a bare literal, whether or not a field names its key.
  std::map<std::string, ParameterLiteral> literals(const ParameterValues& values) const;

  // Values for exactly the schema's keys: a literal that suits its field's kind is taken, every
  // other field gets its default. No range is tested. Never fails.
  ParameterValues values(const std::map<std::string, ParameterLiteral>& fromLiterals) const;
};

}  // namespace zelto
