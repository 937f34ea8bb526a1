// The template path of the request flow: complete values for the chosen template, corrected with
// what the request itself says, with at most one follow-up for left-out lengths and one for
// missing compartments.

#include <exception>
#include <memory>
#include <utility>
#include <variant>

#include "ZeltoIntelligence/Assistant/AssistantErrorMapping.hpp"
#include "ZeltoIntelligence/Assistant/AssistantText.hpp"
#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"
#include "ZeltoIntelligence/Assistant/DesignProfile.hpp"
#include "ZeltoIntelligence/Assistant/ReplySchemas.hpp"
#include "ZeltoIntelligence/LanguageModels/CancellationError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"
#include "ZeltoIntelligence/Prompts/AssistantInstructions.hpp"
#include "ZeltoIntelligence/Prompts/PromptText.hpp"
#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"
#include "ZeltoIntelligence/Requests/RequestText.hpp"
#include "ZeltoIntelligence/Tools/ReferenceTableTool.hpp"

namespace zelto {

namespace {

constexpr const char* noCompartmentsMessage =
    "Ce gabarit n’a pas de compartiments. Choisissez la boîte à compartiments, la boîte avec couvercle ou un bac "
    "Gridfinity.";
constexpr const char* compartmentsNotAddedMessage =
    "Je n’ai pas pu ajouter les compartiments. Réglez les colonnes et les rangées dans les paramètres, ou précisez "
    "leur nombre.";
constexpr const char* nothingChangedMessage =
    "Aucun paramètre n’a changé. Précisez la valeur à modifier, par exemple « largeur 90 mm ».";

// The four ways of asking before any follow-up, in the order failures lead from one to the next.
enum class Attempt { first, reframed, fresh, freshReframed };

// The request to send after `failed` failed with `error`, or nothing when the error ends the path.
std::optional<Attempt> retryAfter(Attempt failed, const std::exception_ptr& error) {
  if (isRefusal(error)) {
    if (failed == Attempt::first) return Attempt::reframed;
    if (failed == Attempt::fresh) return Attempt::freshReframed;
    return std::nullopt;
  }
  if (isContextOverflow(error) && (failed == Attempt::first || failed == Attempt::reframed)) return Attempt::fresh;
  return std::nullopt;
}

bool offersReferenceTables(TemplateFamily family) {
  return family == TemplateFamily::fixings || family == TemplateFamily::plates;
}

struct ModelAnswer {
  ParameterReading reading;
  std::string message;
};

ModelAnswer readAnswer(const GeneratedContent& reply, const TemplateDescriptor& descriptor) {
  std::string message = reply.string("message");
  ParameterReading reading = readParameterValues(reply.value("parameters"), descriptor);
  return {std::move(reading), std::move(message)};
}

std::string lengthsPrompt(const std::vector<double>& lengths) {
  std::string list;
  for (double length : lengths) {
    if (!list.empty()) list += ", ";
    list += promptNumber(length) + " mm";
  }
  return "Tu n'as pas utilisé : " + list + ". Place chaque longueur citée dans le bon paramètre.";
}

std::vector<ParameterChange> changesBetween(const ParameterSchema& schema, const ParameterValues& current,
                                            const ParameterValues& final, bool isSameTemplate) {
  std::vector<ParameterChange> changes;
  for (const ParameterField& field : schema.fields) {
    const std::optional<ParameterValue> newValue = final[field.key];
    if (!newValue) continue;
    if (!isSameTemplate) {
      changes.push_back({field.key, std::nullopt, *newValue});
      continue;
    }
    const std::optional<ParameterValue> oldValue = current[field.key];
    if (oldValue && *oldValue == *newValue) continue;
    changes.push_back({field.key, oldValue, *newValue});
  }
  return changes;
}

void checkStop(const std::stop_token& stop) {
  if (stop.stop_requested()) throw CancellationError();
}

}  // namespace

AssistantReply DesignAssistant::fillTemplate(const std::string& request, const DesignContext& context,
                                             const TemplateDescriptor& descriptor, const ParameterValues& currentValues,
                                             bool isSameTemplate, const ConversationState& conversation,
                                             const std::stop_token& stop) const {
  const RequestAnalysis analysis(request);
  std::string state = parameterInstructions(descriptor, currentValues, !isSameTemplate, conversation.summary);
  if (auto hint = analysis.hintText()) state += "\n" + *hint;
  DesignProfile profile{model_, systemInstructions(context.printProfile), std::move(state), {}};
  const GenerationSchema schema = parameterReplySchema(descriptor);
  std::vector<std::shared_ptr<Tool>> firstTools;
  if (offersReferenceTables(descriptor.family())) firstTools.push_back(std::make_shared<ReferenceTableTool>());

  std::unique_ptr<LanguageModelSession> session;
  GeneratedContent reply;
  for (Attempt attempt = Attempt::first;;) {
    checkStop(stop);
    const bool isFresh = attempt == Attempt::fresh || attempt == Attempt::freshReframed;
    const bool isReframed = attempt == Attempt::reframed || attempt == Attempt::freshReframed;
    profile.tools = attempt == Attempt::first ? firstTools : std::vector<std::shared_ptr<Tool>>();
    session = std::make_unique<LanguageModelSession>(profile.sessionProfile(),
                                                     isFresh ? Transcript() : conversation.transcript);
    session->stopWhen(stop);
    try {
      reply = session->respond(isReframed ? DesignProfile::reframed(request) : request, schema, true, {});
      break;
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      const std::optional<Attempt> next = retryAfter(attempt, error);
      if (!next) throw assistantError(error);
      attempt = *next;
    }
  }
  ModelAnswer answer = readAnswer(reply, descriptor);

  const ParameterValues imposed = analysis.imposedValues(descriptor);
  const auto followUp = [&](const std::string& prompt) {
    checkStop(stop);
    answer = readAnswer(session->respond(prompt, schema, true, {}), descriptor);
  };
  const std::vector<double> leftOut = analysis.lengthsLeftOut(answer.reading.values.merging(imposed), descriptor);
  if (!leftOut.empty()) followUp(lengthsPrompt(leftOut));
  const auto compartmentKeys = RequestAnalysis::compartmentKeys(descriptor);
  if (compartmentKeys && analysis.compartmentsMissing(answer.reading.values, descriptor)) {
    followUp("La demande ajoute des cloisons : règle " + compartmentKeys->first + " et " + compartmentKeys->second +
             " pour obtenir au moins 2 cases.");
  }

  ParameterValues finalValues = answer.reading.values.merging(imposed);
  std::vector<ParameterChange> changes =
      changesBetween(descriptor.schema(), currentValues, finalValues, isSameTemplate);
  const bool asksCompartments =
      analysis.compartments && analysis.compartments->requestCase() != CompartmentRequest::Case::refused;
  std::string message;
  if (asksCompartments && !compartmentKeys) {
    message = assistantText(noCompartmentsMessage);
  } else if (analysis.compartmentsMissing(finalValues, descriptor)) {
    message = assistantText(compartmentsNotAddedMessage);
  } else if (isSameTemplate && changes.empty()) {
    message = assistantText(nothingChangedMessage);
  } else {
    message = answer.message;
  }

  AssistantReply result{DesignProposal::templated(descriptor.id(), std::move(finalValues), std::move(changes)),
                        trimmedWhiteSpace(message), std::move(answer.reading.outOfRangeKeys),
                        ConversationState{session->transcript().withoutInstructions(), conversation.summary}};
  return result;
}

}  // namespace zelto
