// Any JSON text as stored parameter values, then as the values of a few templates with counts,
// holes and text: decoded, validated, described and dimensioned, as a document or a tool call
// would hand them over. Nothing is built.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoTemplates/Fixings/PerforatedPlate.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"
#include "ZeltoTemplates/Shapes/ProfileExtrusion.hpp"
#include "ZeltoTemplates/Shapes/TubeShape.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

namespace {

template <class T>
void describe(const zelto::ParameterValues& values) {
  try {
    const auto parameters = values.decode<typename T::Parameters>();
    const zelto::PrintProfile profile = zelto::PrintProfile::standard();
    (void)parameters.validationIssues(profile);
    (void)T::shortDescription(parameters).string();
    (void)T::dimensions(parameters, profile);
  } catch (const zelto::TemplateError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json json = zelto::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto values = zelto::JsonReader(json).decode<zelto::ParameterValues>();
    describe<zelto::PerforatedPlate>(values);
    describe<zelto::ProfileExtrusion>(values);
    describe<zelto::TubeShape>(values);
    describe<zelto::GridfinityBin>(values);
  } catch (const zelto::DecodingError&) {
  } catch (const zelto::TemplateError&) {
  }
  return 0;
}
