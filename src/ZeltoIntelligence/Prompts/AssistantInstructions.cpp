#include "ZeltoIntelligence/Prompts/AssistantInstructions.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "ZeltoIntelligence/Prompts/PromptText.hpp"
#include "ZeltoIntelligence/Prompts/RecipePromptText.hpp"

namespace zelto {

namespace {

constexpr const char* recipeLine =
    "- recipe : objet hors catalogue qui assemble plusieurs formes (formes empilées, trous, gravure), seulement si "
    "aucun gabarit ne convient. Exemples : porte-clés, poignée, cube de calibration gravé.";

std::string familyLine(TemplateFamily family, const std::vector<TemplateDescriptor>& templates) {
  std::vector<std::string> names;
  for (const TemplateDescriptor& descriptor : templates) {
    if (descriptor.family() == family) {
      names.push_back(descriptor.localizedName().frenchString());
    }
  }
  return "- " + std::string(rawValue(family)) + " : " + localizedName(family).frenchString() +
         ". Gabarits : " + joinedText(names, ", ") + ".";
}

std::string candidateLine(const TemplateDescriptor& descriptor) {
  std::vector<std::string> titles;
  for (const LocalizedText& title : descriptor.exampleTitles()) {
    if (titles.size() == 2) {
      break;
    }
    titles.push_back(title.frenchString());
  }
  return "- " + descriptor.id().rawValue + " : " + descriptor.localizedName().frenchString() + ", " +
         descriptor.summary().frenchString() + ". Familles : " + localizedName(descriptor.family()).frenchString() +
         ". Exemples : " + joinedText(titles, " ; ") + ".";
}

// Rounded to thousandths, halves away from zero, before being written.
double thousandths(double value) { return std::round(value * 1000) / 1000; }

}  // namespace

std::string familyChoiceInstructions(const std::vector<TemplateDescriptor>& templates,
                                     std::optional<TemplateFamily> currentFamily, bool currentIsRecipe) {
  std::vector<std::string> lines{
      "Choisis la famille de gabarits Zelto qui contient l'objet demandé par l'utilisateur.",
      "Familles :",
  };
  std::vector<TemplateFamily> families;
  for (const TemplateDescriptor& descriptor : templates) {
    if (std::find(families.begin(), families.end(), descriptor.family()) == families.end()) {
      families.push_back(descriptor.family());
    }
  }
  for (const TemplateFamily family : families) {
    lines.push_back(familyLine(family, templates));
  }
  lines.emplace_back(recipeLine);
  lines.emplace_back("Si la demande nomme un gabarit ou un standard (par exemple Gridfinity), choisis sa famille.");
  if (currentIsRecipe) {
    lines.emplace_back(
        "Objet en cours : recette libre. Si la demande modifie cet objet sans en changer la nature, réponds recipe.");
  } else if (currentFamily) {
    lines.push_back("Objet en cours : famille " + std::string(rawValue(*currentFamily)) +
                    ". Si la demande modifie cet objet sans en changer la nature, garde cette famille.");
  }
  return joinedText(lines, "\n");
}

std::string templateChoiceInstructions(const std::vector<TemplateDescriptor>& candidates,
                                       const std::optional<std::string>& current) {
  std::vector<std::string> lines{
      "Choisis le gabarit Zelto qui correspond le mieux à la demande de l'utilisateur.",
      "Gabarits :",
  };
  for (const TemplateDescriptor& descriptor : candidates) {
    lines.push_back(candidateLine(descriptor));
  }
  lines.emplace_back(recipeLine);
  lines.emplace_back("Si la demande nomme un gabarit ou un standard (par exemple Gridfinity), choisis ce gabarit.");
  if (current) {
    lines.push_back("Objet en cours : " + *current +
                    ". Si la demande modifie cet objet sans en changer la nature, garde-le.");
  }
  return joinedText(lines, "\n");
}

std::string systemInstructions(const PrintProfile& printProfile) {
  const double nozzle = printProfile.nozzleDiameter.value;
  return joinedText(
      {
          "Tu es l'assistant de conception de Zelto, une app qui fabrique des objets utilitaires imprimés en 3D à "
          "partir de gabarits paramétriques. Tu ne dessines jamais de géométrie : tu choisis seulement des valeurs "
          "de paramètres, toutes en millimètres.",
          "Règles d'impression : buse de " + promptNumber(nozzle) + " mm, parois d'au moins " +
              promptNumber(thousandths(2 * nozzle)) + " mm, " + promptNumber(thousandths(3 * nozzle)) +
              " mm recommandés ; reste dans les plages indiquées.",
          "N'invente jamais les dimensions d'un produit du commerce (meuble, appareil, boîte d'une marque) : si la "
          "demande en dépend sans les donner, garde les valeurs actuelles et demande-les dans ton message.",
          "Reprends exactement les nombres donnés. « 2 par 3 », « 2x3 » ou « 2 × 3 » signifie 2 en largeur et 3 en "
          "profondeur ; un troisième nombre est la hauteur.",
          "Quand la demande est relative (« un peu plus haut », « sans l'étiquette »), pars des valeurs actuelles et "
          "change chaque élément demandé : « un peu plus » ajoute une unité à un entier, environ 10 % à une longueur.",
          "Le message est dans la langue de la demande de l'utilisateur (français, anglais, italien, espagnol, "
          "allemand, japonais ou chinois), en une ou deux phrases, sans emoji.",
      },
      "\n");
}

std::string parameterInstructions(const TemplateDescriptor& descriptor, const ParameterValues& values, bool isNew,
                                  const std::optional<std::string>& summary) {
  const std::string name = descriptor.localizedName().frenchString();
  const std::string& id = descriptor.id().rawValue;
  std::vector<std::string> lines;
  if (isNew) {
    lines.push_back("Nouvel objet : " + name + " (" + id +
                    "). Fixe chaque valeur d'après la demande ; garde la valeur par défaut seulement si la demande "
                    "n'en dit rien.");
    lines.emplace_back("Valeurs par défaut :");
  } else {
    lines.push_back("Objet en cours : " + name + " (" + id + ").");
    lines.emplace_back("Valeurs actuelles :");
  }
  // A key that a schema repeats counts once, for its first field: the values hold one value per
  // key, so a second line would only say the same thing again to the model.
  std::set<std::string_view> written;
  for (const ParameterField& field : descriptor.schema().fields) {
    if (!written.insert(field.key).second) {
      continue;
    }
    if (const std::optional<ParameterValue> value = values[field.key]) {
      lines.push_back("- " + field.key + " = " + promptValueText(*value));
    }
  }
  if (summary) {
    lines.push_back("Résumé de la conversation précédente : " + *summary);
  }
  return joinedText(lines, "\n");
}

std::string offCatalogueInstructions(const std::optional<Recipe>& openRecipe, const std::optional<std::string>& hint,
                                     const std::optional<std::string>& summary) {
  std::string instructions =
      "Objet hors catalogue : choisis une forme de base (posée sur le plateau, centrée en x = 0, y = 0), puis ajoute "
      "dans l'ordre les seules opérations utiles : add et cut placent une autre forme dont la base est en (x, y, z) ; "
      "hole perce un trou vertical ; holeCircle répartit des trous sur un cercle ; chamferTop et filletTop "
      "adoucissent l'arête du haut ; shell évide en laissant le haut ouvert ; engraveTop grave un texte sur le "
      "dessus. Une cote seule donnée pour un objet rond est son diamètre : radius vaut la moitié. Les trous et les "
      "formes retirées restent à l'intérieur de l'objet. Ne répète jamais la forme de base. Cotes en mm, 8 "
      "opérations au plus.\n";
  instructions += openRecipe ? promptSummary(*openRecipe) : std::string("Nouvel objet hors catalogue.");
  if (hint) instructions += "\n" + *hint;
  if (summary) instructions += "\nRésumé de la conversation précédente : " + *summary;
  return instructions;
}

}  // namespace zelto
