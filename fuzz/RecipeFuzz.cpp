// Any JSON text as a recipe, decoded and validated; nothing is built.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json json = zelto::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    zelto::RecipeInterpreter::validate(zelto::JsonReader(json).decode<zelto::Recipe>());
  } catch (const zelto::DecodingError&) {
  } catch (const zelto::RecipeError&) {
  }
  return 0;
}
