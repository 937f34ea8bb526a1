#include "ZeltoIntelligence/Prompts/AssistantInstructions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZeltoTemplates/Support/RecordTemplate.hpp"

namespace zelto {
namespace assistantInstructionsTests {

using Kind = ParameterField::Kind;

struct Organiser : fakes::RecordTemplate {
  static TemplateID id() { return TemplateID("box.organiser"); }
  static TemplateFamily family() { return TemplateFamily::boxes; }
  static LocalizedText localizedName() { return "Organiseur"; }
  static LocalizedText summary() { return "Des cases"; }
  static ParameterSchema schema() {
    return ParameterSchema({
        ParameterField("width", "Largeur", "Largeur.", Kind::length({1, 300}, 1, 40)),
        ParameterField("count", "Cases", "Cases.", Kind::integer({1, 10}, 2)),
        ParameterField("lid", "Couvercle", "Couvercle.", Kind::toggle(true)),
        ParameterField("shape", "Forme", "Forme.", Kind::choice({ChoiceOption("round", "Ronde")}, "round")),
        ParameterField("tilt", "Pente", "Pente.", Kind::angle({0, 90}, 10)),
    });
  }
  // Three examples, each titled by its width.
  static std::vector<Parameters> examples() {
    const auto example = [](int width) {
      return Parameters{{{"width", width}, {"count", 2}, {"lid", true}, {"shape", "round"}, {"tilt", 10}}};
    };
    return {example(40), example(60), example(80)};
  }
  static LocalizedText shortDescription(const Parameters& parameters) {
    return LocalizedText("Organiseur de %@ mm", {parameters.record.at("width").dump()});
  }
};

// A schema that names "width" twice, as a form may when one value shows in two sections.
struct Doubled : fakes::RecordTemplate {
  static TemplateID id() { return TemplateID("box.doubled"); }
  static TemplateFamily family() { return TemplateFamily::boxes; }
  static LocalizedText localizedName() { return "Double"; }
  static LocalizedText summary() { return "Deux fois"; }
  static ParameterSchema schema() {
    return ParameterSchema({
        ParameterField("width", "Largeur", "Largeur.", Kind::length({1, 300}, 1, 40)),
        ParameterField("count", "Cases", "Cases.", Kind::integer({1, 10}, 2)),
        ParameterField("width", "Largeur aussi", "Largeur encore.", Kind::length({1, 300}, 1, 40)),
    });
  }
};

struct Shelf : fakes::RecordTemplate {
  static TemplateID id() { return TemplateID("storage.shelf"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static LocalizedText localizedName() { return "Étagère"; }
  static LocalizedText summary() { return "Une planche"; }
  static ParameterSchema schema() { return ParameterSchema(); }
};

struct Crate : fakes::RecordTemplate {
  static TemplateID id() { return TemplateID("box.crate"); }
  static TemplateFamily family() { return TemplateFamily::boxes; }
  static LocalizedText localizedName() { return "Caisse"; }
  static LocalizedText summary() { return "Une caisse"; }
  static ParameterSchema schema() { return ParameterSchema(); }
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    result.push_back(text.substr(start, end - start));
    if (end == std::string::npos) {
      return result;
    }
    start = end + 1;
  }
}

const char* const recipeLine =
    "- recipe : objet hors catalogue qui assemble plusieurs formes (formes empilées, trous, gravure), seulement si "
    "aucun gabarit ne convient. Exemples : porte-clés, poignée, cube de calibration gravé.";

PrintProfile profileWithNozzle(double nozzle) {
  PrintProfile profile = PrintProfile::standard();
  profile.nozzleDiameter = Millimeters(nozzle);
  return profile;
}

TEST(AssistantInstructionsTests, SystemInstructions) {
  EXPECT_EQ(
      systemInstructions(profileWithNozzle(0.4)),
      "Tu es l'assistant de conception de Zelto, une app qui fabrique des objets utilitaires imprimés en 3D à "
      "partir de gabarits paramétriques. Tu ne dessines jamais de géométrie : tu choisis seulement des valeurs de "
      "paramètres, toutes en millimètres.\n"
      "Règles d'impression : buse de 0,4 mm, parois d'au moins 0,8 mm, 1,2 mm recommandés ; reste dans les "
      "plages indiquées.\n"
      "N'invente jamais les dimensions d'un produit du commerce (meuble, appareil, boîte d'une marque) : si la "
      "demande en dépend sans les donner, garde les valeurs actuelles et demande-les dans ton message.\n"
      "Reprends exactement les nombres donnés. « 2 par 3 », « 2x3 » ou « 2 × 3 » signifie 2 en largeur et 3 en "
      "profondeur ; un troisième nombre est la hauteur.\n"
      "Quand la demande est relative (« un peu plus haut », « sans l'étiquette »), pars des valeurs actuelles et "
      "change chaque élément demandé : « un peu plus » ajoute une unité à un entier, environ 10 % à une "
      "longueur.\n"
      "Le message est dans la langue de la demande de l'utilisateur (français, anglais, italien, espagnol, "
      "allemand, japonais ou chinois), en une ou deux phrases, sans emoji.");
  EXPECT_EQ(lines(systemInstructions(profileWithNozzle(0.25)))[1],
            "Règles d'impression : buse de 0,25 mm, parois d'au moins 0,5 mm, 0,75 mm recommandés ; reste dans les "
            "plages indiquées.");
}

TEST(AssistantInstructionsTests, FamilyChoiceListsFamiliesInFirstOccurrenceOrder) {
  const std::vector<TemplateDescriptor> catalogue{descriptor<Organiser>(), descriptor<Shelf>(), descriptor<Crate>()};
  const std::vector<std::string> expectedStart{
      "Choisis la famille de gabarits Zelto qui contient l'objet demandé par l'utilisateur.",
      "Familles :",
      "- boxes : Boîtes. Gabarits : Organiseur, Caisse.",
      "- storage : Rangement. Gabarits : Étagère.",
      recipeLine,
      "Si la demande nomme un gabarit ou un standard (par exemple Gridfinity), choisis sa famille.",
  };
  const struct {
    std::optional<TemplateFamily> family;
    bool recipe;
    std::optional<std::string> sixth;
  } cases[] = {
      {std::nullopt, false, std::nullopt},
      {TemplateFamily::storage, false,
       "Objet en cours : famille storage. Si la demande modifie cet objet sans en changer la nature, garde cette "
       "famille."},
      {TemplateFamily::storage, true,
       "Objet en cours : recette libre. Si la demande modifie cet objet sans en changer la nature, réponds recipe."},
      {std::nullopt, true,
       "Objet en cours : recette libre. Si la demande modifie cet objet sans en changer la nature, réponds recipe."},
  };
  for (const auto& testCase : cases) {
    std::vector<std::string> expected = expectedStart;
    if (testCase.sixth) {
      expected.push_back(*testCase.sixth);
    }
    EXPECT_EQ(lines(familyChoiceInstructions(catalogue, testCase.family, testCase.recipe)), expected);
  }
}

TEST(AssistantInstructionsTests, TemplateChoiceWritesAtMostTwoExampleTitles) {
  const std::string text = templateChoiceInstructions({descriptor<Organiser>(), descriptor<Shelf>()}, "box.organiser");
  EXPECT_EQ(lines(text), (std::vector<std::string>{
                             "Choisis le gabarit Zelto qui correspond le mieux à la demande de l'utilisateur.",
                             "Gabarits :",
                             "- box.organiser : Organiseur, Des cases. Familles : Boîtes. Exemples : Organiseur de 40 "
                             "mm ; Organiseur de 60 mm.",
                             "- storage.shelf : Étagère, Une planche. Familles : Rangement. Exemples : .",
                             recipeLine,
                             "Si la demande nomme un gabarit ou un standard (par exemple Gridfinity), choisis ce "
                             "gabarit.",
                             "Objet en cours : box.organiser. Si la demande modifie cet objet sans en changer la "
                             "nature, garde-le.",
                         }));
  EXPECT_EQ(lines(templateChoiceInstructions({descriptor<Shelf>()}, std::nullopt)).size(), 5U);
}

TEST(AssistantInstructionsTests, ParameterInstructions) {
  // Values out of schema order and with a key the schema lacks.
  const ParameterValues values(ParameterValues::Storage{
      {"tilt", ParameterValue::angle(Degrees(45))},
      {"lid", ParameterValue::toggle(false)},
      {"width", ParameterValue::length(Millimeters(12.5))},
      {"colour", ParameterValue::choice("red")},
  });
  EXPECT_EQ(parameterInstructions(descriptor<Organiser>(), values, true, std::nullopt),
            "Nouvel objet : Organiseur (box.organiser). Fixe chaque valeur d'après la demande ; garde la valeur par "
            "défaut seulement si la demande n'en dit rien.\n"
            "Valeurs par défaut :\n"
            "- width = 12,5 mm\n"
            "- lid = non\n"
            "- tilt = 45°");
  const ParameterValues others(ParameterValues::Storage{
      {"count", ParameterValue::integer(3)},
      {"shape", ParameterValue::choice("round")},
  });
  EXPECT_EQ(parameterInstructions(descriptor<Organiser>(), others, false, "Un bac de 3 cases."),
            "Objet en cours : Organiseur (box.organiser).\n"
            "Valeurs actuelles :\n"
            "- count = 3\n"
            "- shape = round\n"
            "Résumé de la conversation précédente : Un bac de 3 cases.");
  EXPECT_EQ(parameterInstructions(descriptor<Organiser>(), ParameterValues(), false, std::nullopt),
            "Objet en cours : Organiseur (box.organiser).\nValeurs actuelles :");
}

TEST(AssistantInstructionsTests, AKeyTheSchemaRepeatsIsWrittenOnce) {
  const ParameterValues values(ParameterValues::Storage{
      {"width", ParameterValue::length(Millimeters(12.5))},
      {"count", ParameterValue::integer(3)},
  });
  EXPECT_EQ(parameterInstructions(descriptor<Doubled>(), values, false, std::nullopt),
            "Objet en cours : Double (box.doubled).\n"
            "Valeurs actuelles :\n"
            "- width = 12,5 mm\n"
            "- count = 3");
}

}  // namespace assistantInstructionsTests
}  // namespace zelto
