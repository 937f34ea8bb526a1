#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <variant>

#include "ZeltoIntelligence/Assistant/AssistantErrorMapping.hpp"
#include "ZeltoIntelligence/Assistant/ReplySchemas.hpp"
#include "ZeltoIntelligence/LanguageModels/CancellationError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"
#include "ZeltoIntelligence/LanguageModels/SystemLanguageModel.hpp"
#include "ZeltoIntelligence/Prompts/AssistantInstructions.hpp"
#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"
#include "ZeltoIntelligence/Requests/RequestText.hpp"

namespace zelto {

namespace {

struct BreakIteratorCloser {
  void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
struct TextCloser {
  void operator()(UText* text) const { utext_close(text); }
};

// User-perceived characters (grapheme clusters) of UTF-8 text; ill-formed bytes count as
// replacement characters. Should segmentation be unavailable, bytes are counted: an estimate
// that errs on the large side only summarises a little early.
std::int64_t characterCount(std::string_view text) {
  if (text.empty()) return 0;
  const auto bytes = static_cast<std::int64_t>(text.size());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, TextCloser> utf8(utext_openUTF8(nullptr, text.data(), bytes, &status));
  if (U_FAILURE(status)) return bytes;
  std::unique_ptr<UBreakIterator, BreakIteratorCloser> characters(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  if (U_FAILURE(status)) return bytes;
  ubrk_setUText(characters.get(), utf8.get(), &status);
  if (U_FAILURE(status)) return bytes;
  std::int64_t count = 0;
  for (std::int32_t boundary = ubrk_first(characters.get()); ubrk_next(characters.get()) != UBRK_DONE;) {
    (void)boundary;
    ++count;
  }
  return count;
}

// The text of an entry that counts towards the history's size: prompts, responses and tool
// outputs; instructions and tool calls cost nothing.
std::string countedText(const Transcript::Entry& entry) {
  if (const auto* prompt = std::get_if<Transcript::Prompt>(&entry)) return Transcript::text(prompt->segments);
  if (const auto* response = std::get_if<Transcript::Response>(&entry)) return Transcript::text(response->segments);
  if (const auto* output = std::get_if<Transcript::ToolOutput>(&entry)) return Transcript::text(output->segments);
  return {};
}

// The choice questions are deterministic: temperature 0, no token limit.
GenerationOptions choiceOptions() {
  GenerationOptions options;
  options.temperature = 0.0;
  return options;
}

std::string quoted(const char* prefix, const std::string& reply) { return std::string(prefix) + "« " + reply + " »"; }

}  // namespace

std::int64_t DesignAssistant::defaultHistoryTokenBudget(AssistantEngine engine) {
  switch (engine) {
    case AssistantEngine::onDevice:
      return 1500;
    case AssistantEngine::privateCloud:
      return 12000;
    case AssistantEngine::claude:
      break;
  }
  return 60000;
}

DesignAssistant::DesignAssistant(EngineConfiguration configuration, std::vector<TemplateDescriptor> templates,
                                 std::optional<std::int64_t> historyTokenBudget)
    : DesignAssistant(configuration, configuration.model(), std::move(templates), historyTokenBudget) {}

DesignAssistant::DesignAssistant(EngineConfiguration configuration, std::shared_ptr<LanguageModel> model,
                                 std::vector<TemplateDescriptor> templates,
                                 std::optional<std::int64_t> historyTokenBudget)
    : configuration_(std::move(configuration)),
      model_(std::move(model)),
      templates_(std::move(templates)),
      historyTokenBudget_(historyTokenBudget.value_or(defaultHistoryTokenBudget(configuration_.engine()))) {}

AssistantReply DesignAssistant::respond(const std::string& request, const DesignContext& context,
                                        const ConversationState& conversation, std::stop_token stop) const {
  const AssistantAvailability availability = this->availability();
  if (availability != AssistantAvailability::available) throw AssistantError::unavailable(availability);
  const std::string trimmed = trimmedWhiteSpace(request);
  if (trimmed.empty()) throw AssistantError::invalidOutput("demande vide");
  try {
    if (stop.stop_requested()) throw CancellationError();
    const std::optional<TemplateDescriptor> descriptor = chooseTemplate(trimmed, context, stop);
    if (stop.stop_requested()) throw CancellationError();
    if (!descriptor) return designRecipe(trimmed, context, conversation);

    const ParameterSchema& schema = descriptor->schema();
    const bool isSameTemplate = context.templateID && *context.templateID == descriptor->id();
    const ParameterValues currentValues =
        isSameTemplate ? schema.completed(context.values.value_or(schema.defaults())) : schema.defaults();

    if (historyTokenBudget_ < estimatedTokenCount(conversation)) {
      const ConversationState summarised = summarize(conversation);
      return fillTemplate(trimmed, context, *descriptor, currentValues, isSameTemplate, summarised, stop);
    }
    return fillTemplate(trimmed, context, *descriptor, currentValues, isSameTemplate, conversation, stop);
  } catch (...) {
    throw assistantError(std::current_exception());
  }
}

std::int64_t DesignAssistant::estimatedTokenCount(const ConversationState& conversation) const {
  if (const auto* onDevice = dynamic_cast<const SystemLanguageModel*>(model_.get())) {
    return onDevice->tokenCount(conversation.transcript.entries());
  }
  std::int64_t characters = 0;
  for (const Transcript::Entry& entry : conversation.transcript.entries()) {
    characters += characterCount(countedText(entry));
  }
  return characters / 3;
}

std::optional<TemplateDescriptor> DesignAssistant::chooseTemplate(std::string_view request,
                                                                  const DesignContext& context,
                                                                  std::stop_token stop) const {
  std::optional<std::string> current;
  std::optional<TemplateFamily> currentFamily;
  const bool isRecipeOpen = context.recipe.has_value();
  if (isRecipeOpen) {
    current = recipeAnswer;
  } else if (context.templateID) {
    current = context.templateID->rawValue;
    const auto open = std::find_if(templates_.begin(), templates_.end(), [&context](const TemplateDescriptor& entry) {
      return entry.id() == *context.templateID;
    });
    if (open != templates_.end()) currentFamily = open->family();
  } else {
    const RequestAnalysis analysis(request);
    if (auto recognised = analysis.recognizedTemplate(templates_)) return recognised;
    if (analysis.asksOffCatalogue()) return std::nullopt;
  }

  if (templates_.size() <= singleQuestionLimit) return askTemplate(request, templates_, current, stop);

  const std::optional<TemplateFamily> family = chooseFamily(request, currentFamily, isRecipeOpen, stop);
  if (!family) return std::nullopt;
  std::vector<TemplateDescriptor> candidates;
  std::copy_if(templates_.begin(), templates_.end(), std::back_inserter(candidates),
               [&family](const TemplateDescriptor& entry) { return entry.family() == *family; });
  if (candidates.size() == 1) return candidates.front();
  return askTemplate(request, candidates, current, stop);
}

std::optional<TemplateDescriptor> DesignAssistant::askTemplate(std::string_view request,
                                                               const std::vector<TemplateDescriptor>& candidates,
                                                               const std::optional<std::string>& current,
                                                               std::stop_token stop) const {
  LanguageModelSession session(model_, {}, templateChoiceInstructions(candidates, current));
  session.stopWhen(std::move(stop));
  const GenerationSchema schema = templateSelectionSchema(candidates);
  const std::string answer = session.respond(std::string(request), schema, true, choiceOptions()).string("templateID");
  if (answer == recipeAnswer) return std::nullopt;
  const auto chosen = std::find_if(candidates.begin(), candidates.end(), [&answer](const TemplateDescriptor& entry) {
    return entry.id().rawValue == answer;
  });
  if (chosen == candidates.end()) throw AssistantError::invalidOutput(quoted("gabarit inconnu ", answer));
  return *chosen;
}

std::optional<TemplateFamily> DesignAssistant::chooseFamily(std::string_view request,
                                                            std::optional<TemplateFamily> currentFamily,
                                                            bool currentIsRecipe, std::stop_token stop) const {
  LanguageModelSession session(model_, {}, familyChoiceInstructions(templates_, currentFamily, currentIsRecipe));
  session.stopWhen(std::move(stop));
  const GenerationSchema schema = familyChoiceSchema(templates_);
  const std::string answer = session.respond(std::string(request), schema, true, choiceOptions()).string("family");
  if (answer == recipeAnswer) return std::nullopt;
  const std::optional<TemplateFamily> family = templateFamilyFromRawValue(answer);
  const bool isOffered = family && std::any_of(templates_.begin(), templates_.end(),
                                               [&family](const auto& entry) { return entry.family() == *family; });
  if (!isOffered) throw AssistantError::invalidOutput(quoted("famille inconnue ", answer));
  return family;
}

}  // namespace zelto
