#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace zelto {

// The filament a part is printed with.
enum class Material { pla, petg, abs, tpu };

inline constexpr std::array<Material, 4> allMaterials = {Material::pla, Material::petg, Material::abs, Material::tpu};

std::string_view rawValue(Material material);

// Exactly one of the four lower-case raw values; nothing for any other string.
std::optional<Material> materialFromRawValue(std::string_view rawValue);

// JSON form: the raw value as a bare string; any other string is refused as corrupted data.
void to_json(nlohmann::json& json, Material material);
void from_json(const nlohmann::json& json, Material& material);

}  // namespace zelto
