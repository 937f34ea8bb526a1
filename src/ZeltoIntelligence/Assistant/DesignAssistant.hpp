#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"
#include "ZeltoIntelligence/Assistant/AssistantError.hpp"
#include "ZeltoIntelligence/Assistant/AssistantReply.hpp"
#include "ZeltoIntelligence/Assistant/ConversationState.hpp"
#include "ZeltoIntelligence/Assistant/DesignContext.hpp"
#include "ZeltoIntelligence/Assistant/DesignProfile.hpp"
#include "ZeltoIntelligence/Assistant/EngineConfiguration.hpp"
#include "ZeltoIntelligence/Designs/GeneratedDesign.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationOptions.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"

namespace zelto {

// The design assistant of one engine configuration: turns a request in natural language into a
// proposal, a template with complete values or a recipe, with a message and the conversation to
// carry on. Immutable once made: `respond` may run on several threads at once, each call keeping
// its own state, and never changes the caller's conversation. Every failure leaves `respond` as
// one AssistantError.
class DesignAssistant {
 public:
  // Templates up to this count are offered in one question; above it a family is chosen first.
  static constexpr std::size_t singleQuestionLimit = 15;
  // The reserved answer of the choice questions: no template fits.
  static constexpr const char* recipeAnswer = "recipe";

  // The history budget by engine when none is given.
  static std::int64_t defaultHistoryTokenBudget(AssistantEngine engine);

  DesignAssistant(EngineConfiguration configuration, std::vector<TemplateDescriptor> templates,
                  std::optional<std::int64_t> historyTokenBudget = std::nullopt);
  // With a model of the caller's in place of the configuration's own.
  DesignAssistant(EngineConfiguration configuration, std::shared_ptr<LanguageModel> model,
                  std::vector<TemplateDescriptor> templates,
                  std::optional<std::int64_t> historyTokenBudget = std::nullopt);
  virtual ~DesignAssistant() = default;

  const EngineConfiguration& configuration() const noexcept { return configuration_; }
  const std::shared_ptr<LanguageModel>& model() const noexcept { return model_; }
  const std::vector<TemplateDescriptor>& templates() const noexcept { return templates_; }
  std::int64_t historyTokenBudget() const noexcept { return historyTokenBudget_; }

  AssistantAvailability availability() const { return configuration_.availability(); }
  // The availability of the platform's on-device model, with no assistant needed.
  static AssistantAvailability currentAvailability() { return EngineConfiguration::onDevice().availability(); }

  // The request flow. Throws only AssistantError; a stop requested through `stop` ends the call
  // before its next model request with `failed("requête annulée")`.
  AssistantReply respond(const std::string& request, const DesignContext& context,
                         const ConversationState& conversation, std::stop_token stop = {}) const;

  // What a conversation's transcript costs in tokens, estimated as user-perceived characters of
  // its prompts, responses and tool outputs divided by 3; the summary is not counted.
  virtual std::int64_t estimatedTokenCount(const ConversationState& conversation) const;

  // The catalogue template the request is about, or nothing for an object outside the catalogue.
  // `stop` reaches the questions asked for it.
  virtual std::optional<TemplateDescriptor> chooseTemplate(std::string_view request, const DesignContext& context,
                                                           std::stop_token stop = {}) const;
  // The family the request is about, or nothing for an object outside the catalogue.
  virtual std::optional<TemplateFamily> chooseFamily(std::string_view request,
                                                     std::optional<TemplateFamily> currentFamily, bool currentIsRecipe,
                                                     std::stop_token stop = {}) const;

  // The model's design and the session that produced it.
  struct DesignAnswer {
    std::unique_ptr<LanguageModelSession> session;
    GeneratedDesign design;
  };

  // The options of every design request, made once for the process: the profile's temperature and
  // replies of at most 1000 tokens.
  static const GenerationOptions& designGenerationOptions();

  // An object outside the catalogue: the model designs it, the design is checked as a recipe,
  // repaired by dropping its top finishing or asked once more with the problem spelled out. The
  // reply proposes the recipe; a design still wrong after that fails with invalidOutput. The
  // conversation is summarised first when it exceeds the history budget. Throws only
  // AssistantError.
  virtual AssistantReply designRecipe(std::string_view request, const DesignContext& context,
                                      const ConversationState& conversation) const;
  // One design request in a session of `profile` continuing `history`; a refusal or a context
  // overflow is asked once more, reworded, without history. Throws what the model or the reading
  // of its design throws.
  DesignAnswer generateDesign(const std::string& prompt, const Transcript& history, const DesignProfile& profile) const;
  // The conversation condensed by the model into its summary, with an empty transcript; an
  // earlier summary reaches the new one through the prompt. Throws only AssistantError.
  virtual ConversationState summarize(const ConversationState& conversation) const;

 private:
  std::optional<TemplateDescriptor> askTemplate(std::string_view request,
                                                const std::vector<TemplateDescriptor>& candidates,
                                                const std::optional<std::string>& current, std::stop_token stop) const;
  AssistantReply fillTemplate(const std::string& request, const DesignContext& context,
                              const TemplateDescriptor& descriptor, const ParameterValues& currentValues,
                              bool isSameTemplate, const ConversationState& conversation,
                              const std::stop_token& stop) const;

  EngineConfiguration configuration_;
  std::shared_ptr<LanguageModel> model_;
  std::vector<TemplateDescriptor> templates_;
  std::int64_t historyTokenBudget_;
};

}  // namespace zelto
