#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

ZeltoToolbox::ZeltoToolbox(Environment environment, std::vector<TemplateDescriptor> templates)
    : environment_(std::move(environment)), templates_(std::move(templates)) {}

ToolResult ZeltoToolbox::call(std::string_view name, const JSON& arguments) const {
  if (name == "list_templates") {
    return listTemplates();
  }
  if (name == "describe_template") {
    return describeTemplate(arguments);
  }
  if (name == "create_part") {
    return createPart(arguments);
  }
  if (name == "create_recipe") {
    return createRecipe(arguments);
  }
  if (name == "get_open_part") {
    return openPart();
  }
  if (name == "lookup_reference") {
    return lookupReference(arguments);
  }
  if (name == "import_profile") {
    return importProfile(arguments);
  }
  return ToolResult::refusal("Unknown tool " + echoed(name) + ".");
}

JSON ZeltoToolbox::valuesJSON(const std::unordered_set<ParameterValue>& values) {
  JSON::Array elements;
  elements.reserve(values.size());
  for (const ParameterValue& value : values) {
    elements.push_back(std::visit(
        [](const auto& payload) -> JSON {
          using Payload = std::decay_t<decltype(payload)>;
          if constexpr (std::is_same_v<Payload, Millimeters> || std::is_same_v<Payload, Degrees>) {
            return payload.value;
          } else {
            return payload;
          }
        },
        value.payload()));
  }
  return elements;
}

std::string ZeltoToolbox::numberText(double value, int maximumFractionDigits) {
  return localizedDecimalText(value, maximumFractionDigits, "en_US_POSIX",
                              {.groupsDigits = false, .roundsHalvesAwayFromZero = true});
}

std::string ZeltoToolbox::millimetreText(double value) { return numberText(value, 2) + " mm"; }

std::string ZeltoToolbox::pointText(const Point2D& point) {
  // Appended piece by piece: GCC 12 warns wrongly about overlapping copies in a chain of + here.
  // A coordinate that rounds to zero is written "0", never "-0": the sign of a value below 0.005
  // mm is noise of the computation, not a side of the drawing.
  const auto coordinate = [](double value) { return numberText(std::fabs(value) < 0.005 ? 0.0 : value, 2); };
  std::string text = "(";
  text += coordinate(point.x.value);
  text += ", ";
  text += coordinate(point.y.value);
  text += ") mm";
  return text;
}

std::optional<ToolResult> ZeltoToolbox::titleRefusal(std::string_view title) {
  if (title.size() <= maximumTitleBytes) {
    return std::nullopt;
  }
  return ToolResult::refusal("title is " + std::to_string(title.size()) + " bytes; at most " +
                             std::to_string(maximumTitleBytes) + ".");
}

std::string ZeltoToolbox::echoed(std::string_view text) {
  if (text.size() <= maximumTitleBytes) {
    return std::string(text);
  }
  std::size_t end = maximumTitleBytes;
  // Back to the first byte of a character: continuation bytes are 10xxxxxx.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return std::string(text.substr(0, end)) + "\u2026";
}

}  // namespace zelto
