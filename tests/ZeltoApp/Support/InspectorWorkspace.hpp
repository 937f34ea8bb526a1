#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/FakeMainThreadScheduler.hpp"
#include "ZeltoApp/Support/FakeModelGenerator.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto::inspectorSupport {

// The issues the form template reports, whatever its values; tests set them.
inline std::vector<ValidationIssue> formIssues;

// The values of the form template, kept as they come: the template exists for its schema.
struct FormParameters {
  nlohmann::json values = nlohmann::json::object();

  std::vector<ValidationIssue> validationIssues(const PrintProfile&) const { return formIssues; }
  friend bool operator==(const FormParameters&, const FormParameters&) = default;
};

inline void to_json(nlohmann::json& json, const FormParameters& parameters) { json = parameters.values; }
inline void from_json(const nlohmann::json& json, FormParameters& parameters) { parameters.values = json; }

}  // namespace zelto::inspectorSupport

template <>
struct std::hash<zelto::inspectorSupport::FormParameters> {
  std::size_t operator()(const zelto::inspectorSupport::FormParameters& parameters) const {
    return std::hash<std::string>{}(parameters.values.dump());
  }
};

namespace zelto::inspectorSupport {

// A form with one field of every kind: a first section whose only field shows while "extras" is
// ticked, then lengths, an angle, an integer, the toggle and choices of 3 and 4 options.
struct FormTemplate : TemplateDefaults {
  using Parameters = FormParameters;

  static TemplateID id() { return TemplateID("test.form"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Formulaire"; }
  static LocalizedText summary() { return "Un champ de chaque sorte."; }
  static std::string symbolName() { return "square"; }
  static ParameterSchema schema() {
    using Kind = ParameterField::Kind;
    return ParameterSchema({
        ParameterField("ghost", "Fantôme", "Seulement avec les extras.", Kind::length({1, 50}, 1, 5), "Extras",
                       ParameterField::Visibility::enabled("extras")),
        ParameterField("width", "Largeur", "Largeur hors tout.", Kind::length({10, 100}, 0.5, 20), "Taille"),
        ParameterField("span", "Portée", "Portée libre.", Kind::length({0, 200}, 0.5, 30), "Taille"),
        ParameterField("tilt", "Inclinaison", "Angle du dessus.", Kind::angle({0, 90}, Degrees(30)), "Taille"),
        ParameterField("count", "Nombre", "Nombre de trous.", Kind::integer({0, 10}, 3), "Options"),
        ParameterField("extras", "Extras", "Montre le fantôme.", Kind::toggle(false), "Options"),
        ParameterField("style", "Style", "Forme des bords.",
                       Kind::choice({ChoiceOption("flat", "Plat"), ChoiceOption("round", "Rond"),
                                     ChoiceOption("chamfer", "Chanfrein")},
                                    "flat"),
                       "Options"),
        ParameterField("finish", "Finition", "Aspect <img src=\"x.png\"> du dessus.",
                       Kind::choice({ChoiceOption("matte", "Mat"), ChoiceOption("gloss", "Brillant"),
                                     ChoiceOption("grain", "Grain"), ChoiceOption("text", "<b>Texte</b>")},
                                    "matte"),
                       "Options"),
    });
  }
  static std::vector<Parameters> examples() { return {}; }
  static LocalizedText shortDescription(const Parameters&) { return "Formulaire"; }
  static Solid makeSolid(const Parameters&, const PrintProfile&) { throw TemplateError::malformedValues("test"); }
};

// One template workspace over the fake generator and clock, with its window's undo manager.
struct Workspace {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  std::shared_ptr<FakeModelGenerator> generator = std::make_shared<FakeModelGenerator>();
  std::shared_ptr<FakeMainThreadScheduler> clock = std::make_shared<FakeMainThreadScheduler>();
  UndoManager undoManager;
  std::unique_ptr<WorkspaceViewModel> workspace;

  explicit Workspace(TemplateDescriptor opened = zelto::descriptor<FormTemplate>(),
                     std::optional<ParameterValues> values = std::nullopt) {
    workspace = std::make_unique<WorkspaceViewModel>(std::move(opened), std::move(values), store, generator,
                                                     std::chrono::milliseconds(80), clock);
    workspace->setUndoManager(&undoManager);
  }

  explicit Workspace(Recipe recipe) {
    workspace =
        std::make_unique<WorkspaceViewModel>(std::move(recipe), store, generator, std::chrono::milliseconds(80), clock);
    workspace->setUndoManager(&undoManager);
  }

  // Lets the debounce pass: the number of generations asked for so far.
  std::size_t generationsAfterDebounce() {
    clock->advance(std::chrono::milliseconds(200));
    return generator->requests.size();
  }

  int undoSteps() {
    int steps = 0;
    while (undoManager.canUndo()) {
      undoManager.undo();
      ++steps;
    }
    for (int step = 0; step < steps; ++step) undoManager.redo();
    return steps;
  }
};

}  // namespace zelto::inspectorSupport
