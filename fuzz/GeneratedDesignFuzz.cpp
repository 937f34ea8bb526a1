// Any bytes as a model's generated design: reading fails only with the content's own errors; a
// design that reads converts to a recipe that the interpreter checks with its own errors only,
// its checks never throw, and it writes back to content that reads as the same design.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ZeltoIntelligence/Designs/GeneratedDesign.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelto::GeneratedDesign design;
  try {
    design = zelto::GeneratedDesign::read(
        zelto::GeneratedContent::parse(std::string_view(reinterpret_cast<const char*>(data), size)));
  } catch (const zelto::GeneratedContent::ParsingError&) {
    return 0;
  } catch (const zelto::GeneratedContent::ReadingError&) {
    return 0;
  }
  try {
    zelto::RecipeInterpreter::validate(design.recipe());
  } catch (const zelto::RecipeError&) {
  }
  (void)design.problem();
  const zelto::GeneratedContent written = design.generatedContent();
  if (zelto::GeneratedDesign::read(zelto::GeneratedContent::parse(written.jsonString())) != design) std::abort();
  return 0;
}
