// The path for objects outside the catalogue, and the summary that keeps a conversation within the
// history budget.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZeltoIntelligence/Assistant/AssistantErrorMapping.hpp"
#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"
#include "ZeltoIntelligence/Assistant/DesignProfile.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"
#include "ZeltoIntelligence/Prompts/AssistantInstructions.hpp"
#include "ZeltoIntelligence/Prompts/PromptText.hpp"
#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"
#include "ZeltoIntelligence/Requests/RequestText.hpp"

namespace zelto {

namespace {

constexpr const char* summaryInstructions =
    "Résume en trois phrases au plus les demandes et les décisions de cette conversation de conception, cotes "
    "comprises.";

// The replies a design needs are short; longer ones are a model rambling at the user's expense.
constexpr std::int64_t designReplyTokens = 1000;

std::string correctivePrompt(const std::string& request, const std::string& problem) {
  return request + "\nUne première proposition n'allait pas : " + problem + ". Propose un objet correct.";
}

// The problem of `design`, after dropping its top finishing when that alone makes it valid, in
// which case `design` becomes the repaired one.
std::optional<std::string> checkedProblem(GeneratedDesign& design) {
  std::optional<std::string> problem = design.validityProblem();
  if (!problem) return std::nullopt;
  if (std::optional<GeneratedDesign> repaired = design.withoutTopFinishing()) {
    design = std::move(*repaired);
    return std::nullopt;
  }
  return problem;
}

// What an entry said, as one line of the conversation to summarise; instructions and tool traffic
// say nothing.
std::optional<std::string> summaryLine(const Transcript::Entry& entry) {
  if (const auto* prompt = std::get_if<Transcript::Prompt>(&entry)) {
    return "Utilisateur : " + Transcript::text(prompt->segments);
  }
  if (const auto* response = std::get_if<Transcript::Response>(&entry)) {
    return "Assistant : " + Transcript::text(response->segments);
  }
  return std::nullopt;
}

}  // namespace

const GenerationOptions& DesignAssistant::designGenerationOptions() {
  static const GenerationOptions options{std::nullopt, designReplyTokens};
  return options;
}

AssistantReply DesignAssistant::designRecipe(std::string_view request, const DesignContext& context,
                                             const ConversationState& conversation) const {
  try {
    ConversationState carried = conversation;
    if (historyTokenBudget_ < estimatedTokenCount(carried)) carried = summarize(carried);

    const std::string asked(request);
    const RequestAnalysis analysis(asked);
    const DesignProfile profile{model_,
                                systemInstructions(context.printProfile),
                                offCatalogueInstructions(context.recipe, analysis.hintText(), carried.summary),
                                {}};
    DesignAnswer answer = generateDesign(asked, carried.transcript, profile);
    if (const std::optional<std::string> problem = checkedProblem(answer.design)) {
      answer = generateDesign(correctivePrompt(asked, *problem), Transcript(), profile);
      if (const std::optional<std::string> again = checkedProblem(answer.design)) {
        throw AssistantError::invalidOutput(*again);
      }
    }
    return AssistantReply{DesignProposal::recipe(answer.design.recipe()),
                          trimmedWhiteSpace(answer.design.message),
                          {},
                          ConversationState{answer.session->transcript().withoutInstructions(), carried.summary}};
  } catch (...) {
    throw assistantError(std::current_exception());
  }
}

DesignAssistant::DesignAnswer DesignAssistant::generateDesign(const std::string& prompt, const Transcript& history,
                                                              const DesignProfile& profile) const {
  const GenerationSchema schema = GeneratedDesign::generationSchema();
  const auto ask = [&](const Transcript& earlier, const std::string& text) {
    auto session = std::make_unique<LanguageModelSession>(profile.sessionProfile(), earlier);
    const GeneratedContent content = session->respond(text, schema, true, designGenerationOptions());
    return DesignAnswer{std::move(session), GeneratedDesign::read(content)};
  };
  try {
    return ask(history, prompt);
  } catch (const LanguageModelError&) {
    const std::exception_ptr error = std::current_exception();
    if (!isRefusal(error) && !isContextOverflow(error)) throw;
  }
  return ask(Transcript(), DesignProfile::reframed(prompt));
}

ConversationState DesignAssistant::summarize(const ConversationState& conversation) const {
  try {
    std::vector<std::string> lines;
    for (const Transcript::Entry& entry : conversation.transcript.entries()) {
      if (std::optional<std::string> line = summaryLine(entry)) lines.push_back(std::move(*line));
    }
    std::string prompt;
    if (conversation.summary) prompt = "Résumé antérieur : " + *conversation.summary + "\n";
    prompt += joinedText(lines, "\n");

    LanguageModelSession session(model_, {}, summaryInstructions);
    return ConversationState{Transcript(), session.respond(prompt, GenerationOptions{})};
  } catch (...) {
    throw assistantError(std::current_exception());
  }
}

}  // namespace zelto
