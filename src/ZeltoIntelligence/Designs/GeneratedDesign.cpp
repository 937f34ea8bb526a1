#include "ZeltoIntelligence/Designs/GeneratedDesign.hpp"

#include <utility>

namespace zelto {

GenerationSchema GeneratedDesign::generationSchema() {
  return GenerationSchema::object(
      "GeneratedDesign", "Objet hors catalogue : une forme de base puis des opérations dans l'ordre",
      {{"title", "Nom court de l'objet, dans la langue de l'utilisateur", GenerationSchema::text()},
       {"message", "Ce qui a été fait, en une phrase, dans la langue de l'utilisateur", GenerationSchema::text()},
       {"base", "", GeneratedShape::generationSchema()},
       {"features", "Opérations appliquées dans l'ordre à l'objet courant",
        GenerationSchema::array(GeneratedFeature::generationSchema(), 0, maximumFeatures)}});
}

GeneratedDesign GeneratedDesign::read(const GeneratedContent& content) {
  GeneratedDesign design;
  design.title = content.string("title");
  design.message = content.string("message");
  design.base = GeneratedShape::read(content.value("base"));
  for (const GeneratedContent& element : content.elements("features")) {
    design.features.push_back(GeneratedFeature::read(element));
  }
  return design;
}

GeneratedContent GeneratedDesign::generatedContent() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["title"] = title;
  json["message"] = message;
  json["base"] = base.generatedContent().json();
  json["features"] = nlohmann::ordered_json::array();
  for (const GeneratedFeature& feature : features) json["features"].push_back(feature.generatedContent().json());
  return GeneratedContent(std::move(json));
}

}  // namespace zelto
