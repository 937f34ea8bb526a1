#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto {

// The catalogue's families, in the order in which the catalogue lists them.
enum class TemplateFamily { storage, boxes, fixings, plates, workshop, home, mechanics, shapes, bricks };

inline constexpr std::array<TemplateFamily, 9> allTemplateFamilies = {
    TemplateFamily::storage,   TemplateFamily::boxes,    TemplateFamily::fixings,
    TemplateFamily::plates,    TemplateFamily::workshop, TemplateFamily::home,
    TemplateFamily::mechanics, TemplateFamily::shapes,   TemplateFamily::bricks,
};

std::string_view rawValue(TemplateFamily family);

// Exact, case-sensitive match on the raw values; nothing for any other string.
std::optional<TemplateFamily> templateFamilyFromRawValue(std::string_view rawValue);

// The family's title in the catalogue.
LocalizedText localizedName(TemplateFamily family);

// The subtitle shown under the selected family; only the bricks have one.
std::optional<LocalizedText> disclaimer(TemplateFamily family);

// JSON form: the raw value as a bare string; any other string is refused as corrupted data.
void to_json(nlohmann::json& json, TemplateFamily family);
void from_json(const nlohmann::json& json, TemplateFamily& family);

}  // namespace zelto
