#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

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
  return ToolResult::refusal("Unknown tool " + std::string(name) + ".");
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
  std::string text = "(";
  text += numberText(point.x.value, 2);
  text += ", ";
  text += numberText(point.y.value, 2);
  text += ") mm";
  return text;
}

}  // namespace zelto
