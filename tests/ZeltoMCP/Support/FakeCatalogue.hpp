#pragma once

// A small catalogue for the tool server's tests: its identifiers are out of alphabetical order,
// one template carries every kind of field, a conditional field and more examples than one, and
// one has a default that JSON cannot hold.

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Support/RecordTemplate.hpp"

namespace zelto::fakes {

struct BatteryTray : RecordTemplate {
  static TemplateID id() { return TemplateID("storage.batteries"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static LocalizedText localizedName() { return "Boîte à piles"; }
  static LocalizedText summary() { return "Range des piles debout."; }
  static ParameterSchema schema() {
    return ParameterSchema(
        {ParameterField("count", "Nombre", "Nombre de piles.", ParameterField::Kind::integer({1, 10}, 3))});
  }
};

// Every kind of field; "wall" shows only for two of the three shapes.
struct Sampler : RecordTemplate {
  static TemplateID id() { return TemplateID("bricks.sampler"); }
  static TemplateFamily family() { return TemplateFamily::bricks; }
  static LocalizedText localizedName() { return "Échantillon"; }
  static LocalizedText summary() { return "Un champ de chaque sorte."; }
  static ParameterSchema schema() {
    using Kind = ParameterField::Kind;
    return ParameterSchema({
        ParameterField("width", "Largeur", "Largeur totale.", Kind::length({2.345, 300}, 0.5, 60), "Taille"),
        ParameterField("count", "Nombre", "Nombre de cases.", Kind::integer({-2, 10}, 3)),
        ParameterField("lid", "Couvercle", "Ajoute un couvercle.", Kind::toggle(true)),
        ParameterField("shape", "Forme", "Forme des cases.",
                       Kind::choice({ChoiceOption("square", "Carrée"), ChoiceOption("round", "Ronde"),
                                     ChoiceOption("hex", "Hexagonale")},
                                    "square")),
        ParameterField("tilt", "Inclinaison", "Inclinaison du bord.", Kind::angle({0, 90}, 45)),
        ParameterField(
            "wall", "Paroi", "Épaisseur de paroi.", Kind::length({0.8, 5}, 0.1, 1.2), std::nullopt,
            ParameterField::Visibility("shape", {ParameterValue::choice("round"), ParameterValue::choice("hex")})),
    });
  }
  static std::vector<Parameters> examples() {
    const auto example = [](double width, bool lid, const char* shape) {
      return Parameters{nlohmann::json{
          {"width", width}, {"count", 2}, {"lid", lid}, {"shape", shape}, {"tilt", 12.5}, {"wall", 1.5}}};
    };
    return {example(40, false, "round"), example(80.25, true, "square"), example(120, true, "hex")};
  }
  static LocalizedText shortDescription(const Parameters& parameters) {
    return LocalizedText("Échantillon de %@ mm", {parameters.record.at("width").dump()});
  }
};

struct EmptyBox : RecordTemplate {
  static TemplateID id() { return TemplateID("boxes.empty"); }
  static TemplateFamily family() { return TemplateFamily::boxes; }
  static LocalizedText localizedName() { return "Boîte vide"; }
  static LocalizedText summary() { return "Sans paramètre."; }
  static ParameterSchema schema() { return ParameterSchema(); }
};

// A default that JSON cannot hold: describing it cannot be written.
struct Unwritable : RecordTemplate {
  static TemplateID id() { return TemplateID("shapes.unwritable"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static LocalizedText localizedName() { return "Illisible"; }
  static LocalizedText summary() { return "Défaut non fini."; }
  static ParameterSchema schema() {
    return ParameterSchema(
        {ParameterField("size", "Taille", "Taille.",
                        ParameterField::Kind::length({1, 10}, 1, std::numeric_limits<double>::quiet_NaN()))});
  }
};

inline std::vector<TemplateDescriptor> fakeCatalogue() {
  return {descriptor<BatteryTray>(), descriptor<Sampler>(), descriptor<EmptyBox>(), descriptor<Unwritable>()};
}

inline ZeltoToolbox::Environment fakeEnvironment() {
  return ZeltoToolbox::Environment{
      .outputFolder = "/nonexistent/Inbox",
      .currentPart = std::nullopt,
      .printProfile = std::nullopt,
      .open = [](const std::filesystem::path&) { return false; },
      .generator = "Zelto test",
      .now = [] { return std::chrono::system_clock::time_point(); },
  };
}

inline std::shared_ptr<const ZeltoToolbox> fakeToolbox(std::vector<TemplateDescriptor> templates = fakeCatalogue()) {
  return std::make_shared<const ZeltoToolbox>(fakeEnvironment(), std::move(templates));
}

}  // namespace zelto::fakes
