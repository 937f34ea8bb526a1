// Any bytes as a model's parameter-values reply, read for every catalogue template: reading fails
// only with the content's own errors, and every value it returns lies in its field's range or
// among its options.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "ZeltoIntelligence/Assistant/ReplySchemas.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace {

bool holdsAcceptedValue(const zelto::ParameterField& field, const zelto::ParameterValue& value) {
  using Kind = zelto::ParameterField::Kind;
  const auto& payload = field.kind.payload();
  if (const auto* length = std::get_if<Kind::Length>(&payload)) {
    return value.asLength() && length->range.contains(value.asLength()->value);
  }
  if (const auto* integer = std::get_if<Kind::Integer>(&payload)) {
    return value.asInteger() && integer->range.contains(*value.asInteger());
  }
  if (const auto* angle = std::get_if<Kind::Angle>(&payload)) {
    return value.asAngle() && angle->range.contains(value.asAngle()->value);
  }
  if (const auto* choice = std::get_if<Kind::Choice>(&payload)) {
    if (!value.asChoice()) return false;
    for (const auto& option : choice->options) {
      if (option.id == *value.asChoice()) return true;
    }
    return false;
  }
  return value.asToggle().has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelto::GeneratedContent content;
  try {
    content = zelto::GeneratedContent::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const zelto::GeneratedContent::ParsingError&) {
    return 0;
  }
  for (const zelto::TemplateDescriptor& descriptor : zelto::TemplateRegistry::all()) {
    try {
      const zelto::ParameterReading reading = zelto::readParameterValues(content, descriptor);
      for (const zelto::ParameterField& field : descriptor.schema().fields) {
        const auto value = reading.values[field.key];
        if (!value || !holdsAcceptedValue(field, *value)) std::abort();
      }
    } catch (const zelto::GeneratedContent::ReadingError&) {
    }
  }
  return 0;
}
