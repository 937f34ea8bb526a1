#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>

#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"
#include "ZeltoApp/Workspace/RecipeErrorText.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto::mainViewModelAssistantTests {

using mainWindowFakes::finished;
using mainWindowFakes::recipeReply;
using mainWindowFakes::templateReply;
using mainWindowFakes::Window;

std::vector<TemplateDescriptor> fakeCatalogue() {
  return {zelto::descriptor<fakes::Block>(), zelto::descriptor<fakes::Slab>(), zelto::descriptor<fakes::Relief>()};
}

ParameterValues blockValues(double width) {
  ParameterValues values = zelto::descriptor<fakes::Block>().schema().defaults();
  values.set("width", ParameterValue::length(Millimeters(width)));
  return values;
}

double widthOf(const ParameterValues& values) { return values["width"]->asLength()->value; }

std::vector<ChatMessage::Role> roles(const ConversationViewModel& conversation) {
  std::vector<ChatMessage::Role> result;
  for (const ChatMessage& message : conversation.messages()) result.push_back(message.role);
  return result;
}

// A reply held back until the test lets it go; let go at the latest when the test ends.
struct Gate {
  std::promise<void> opening;
  std::shared_future<void> future = opening.get_future().share();
  bool isOpen = false;

  void open() {
    if (!isOpen) opening.set_value();
    isOpen = true;
  }
  ~Gate() { open(); }
};

TEST(MainViewModelAssistantTests, BlankTextOrARunningRequestSendsNothing) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.conversation()->setDraft(" \n ");
  ASSERT_TRUE(finished(model.send(" \n ")));
  EXPECT_EQ(model.conversation()->draft(), " \n ");

  model.conversation()->setDraft("Un bloc");
  model.conversation()->setThinking(true);
  ASSERT_TRUE(finished(model.send("Un bloc")));
  EXPECT_EQ(model.conversation()->draft(), "Un bloc");
  EXPECT_TRUE(model.conversation()->messages().empty());
  EXPECT_TRUE(window.engines.scripted->calls().empty());
}

TEST(MainViewModelAssistantTests, AnEngineWithoutAssistantFailsWithoutRetry) {
  Window window(fakeCatalogue());
  window.engines.scripted = nullptr;
  MainViewModel& model = *window.model;
  ASSERT_TRUE(finished(model.send("Un bloc")));
  const ConversationViewModel& conversation = *model.conversation();
  EXPECT_EQ(roles(conversation), (std::vector{ChatMessage::Role::user, ChatMessage::Role::error}));
  EXPECT_EQ(conversation.messages().back().text,
            AssistantError::unavailable(AssistantAvailability::missingAPIKey).explanation());
  EXPECT_FALSE(conversation.isThinking());
  EXPECT_FALSE(conversation.failedRequest());
  EXPECT_TRUE(conversation.retryEngines().empty());
  EXPECT_FALSE(model.error());
  EXPECT_TRUE(window.repository->projects.empty());
}

TEST(MainViewModelAssistantTests, ARecipeThatBuildsIsAskedOnce) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  window.engines.scripted->script(recipeReply("Support"));
  model.conversation()->setDraft("Un support");
  ASSERT_TRUE(finished(model.send("  Un support ")));

  const auto calls = window.engines.scripted->calls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].request, "Un support");
  EXPECT_EQ(calls[0].conversation, ConversationState::empty());
  EXPECT_FALSE(calls[0].context.templateID);
  EXPECT_EQ(model.conversation()->draft(), "");
  EXPECT_EQ(roles(*model.conversation()), (std::vector{ChatMessage::Role::user, ChatMessage::Role::assistant}));
  EXPECT_EQ(model.conversation()->state().summary, "après la recette");
  ASSERT_TRUE(model.workspace());
  EXPECT_EQ(model.workspace()->recipe()->title, "Support");
  ASSERT_TRUE(model.project());
  EXPECT_EQ(model.project()->templateID(), QString("recipe"));
  EXPECT_EQ(window.repository->projects.size(), 1U);
}

TEST(MainViewModelAssistantTests, ARecipeThatFailsIsCorrectedOnce) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  window.engines.scripted->script(recipeReply("Cassée", "Première version"));
  // The correction fails again: it is not sent a third time.
  window.engines.scripted->script(recipeReply("Cassée encore", "Version corrigée"));
  ASSERT_TRUE(finished(model.send("Un support")));

  const auto calls = window.engines.scripted->calls();
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[1].request,
            "La recette ne se construit pas (missingField(step: 1, field: \"width\")). Corrige-la en gardant la même "
            "intention.");
  EXPECT_EQ(calls[1].conversation.summary, "après la recette");
  ASSERT_TRUE(calls[1].context.recipe);
  EXPECT_EQ(calls[1].context.recipe->title, "Cassée");
  EXPECT_EQ(model.workspace()->recipe()->title, "Cassée encore");
  ASSERT_EQ(model.conversation()->messages().size(), 2U);
  EXPECT_EQ(model.conversation()->messages()[1].text, "Version corrigée");
  EXPECT_FALSE(model.conversation()->isThinking());
  EXPECT_EQ(window.repository->projects.size(), 1U);
}

TEST(MainViewModelAssistantTests, AFailedCorrectionOffersTheUsersRequestAgain) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  window.engines.scripted->script(recipeReply("Cassée", "Première version"));
  window.engines.scripted->script(AssistantError::failed("le modèle s’est arrêté"));
  ASSERT_TRUE(finished(model.send("Un support")));

  ConversationViewModel& conversation = *model.conversation();
  EXPECT_EQ(roles(conversation), (std::vector{ChatMessage::Role::user, ChatMessage::Role::error}));
  EXPECT_EQ(conversation.failedRequest(), "Un support");
  EXPECT_EQ(conversation.retryEngines(), (std::vector{AssistantEngine::privateCloud}));
  EXPECT_EQ(model.workspace()->recipe()->title, "Cassée");  // the first reply stays applied
  EXPECT_TRUE(window.repository->projects.empty());
  EXPECT_EQ(conversation.retry(AssistantEngine::privateCloud), "Un support");
}

TEST(MainViewModelAssistantTests, TemplateRepliesEditOpenOrLeaveThePart) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Block>(), blockValues(30));
  window.settle();

  // The same template: an edit of the open part, its changed field highlighted.
  window.engines.scripted->script(templateReply("test.block", blockValues(60), {"width"}));
  const auto opened = model.workspace();
  ASSERT_TRUE(finished(model.send("Plus large")));
  EXPECT_EQ(window.engines.scripted->calls()[0].context.templateID, TemplateID("test.block"));
  EXPECT_EQ(widthOf(*window.engines.scripted->calls()[0].context.values), 30);
  EXPECT_EQ(model.workspace(), opened);
  EXPECT_EQ(widthOf(model.workspace()->values()), 60);
  EXPECT_EQ(model.workspace()->highlightedKeys(), (std::set<std::string>{"width"}));

  // Another template of the catalogue opens.
  window.engines.scripted->script(templateReply("test.slab", blockValues(70), {}));
  ASSERT_TRUE(finished(model.send("Plutôt une dalle")));
  EXPECT_EQ(model.workspace()->templateDescriptor()->id().rawValue, "test.slab");
  EXPECT_EQ(widthOf(model.workspace()->values()), 70);
  EXPECT_EQ(model.activeFamily(), TemplateFamily::plates);

  // An unknown template leaves the part; the reply is still shown and kept.
  const auto slab = model.workspace();
  window.engines.scripted->script(templateReply("zz.unknown", blockValues(80), {}, "Je ne connais pas ce gabarit."));
  ASSERT_TRUE(finished(model.send("Une fusée")));
  EXPECT_EQ(model.workspace(), slab);
  EXPECT_EQ(model.conversation()->messages().back().text, "Je ne connais pas ce gabarit.");
  ASSERT_EQ(window.repository->projects.size(), 1U);
  const auto stored = window.repository->projects.front()->messagesData();
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->indexOf("Je ne connais pas ce gabarit."), -1);
}

TEST(MainViewModelAssistantTests, AReplyNeverLandsInAnotherProject) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Block>(), blockValues(30));
  ASSERT_TRUE(finished(model.save()));

  auto other = std::make_shared<ZeltoProject>(QString("Autre"));
  other->setTemplateID(QString("test.block"));
  const QByteArray otherValues = QByteArray::fromStdString(jsonText(nlohmann::json(blockValues(44))));
  other->setParametersData(otherValues);
  window.repository->projects.push_back(other);

  Gate gate;
  window.engines.scripted->script(templateReply("test.block", blockValues(90), {"width"}), gate.future);
  const QFuture<void> request = model.send("Plus large");
  const auto asked = model.conversation();
  EXPECT_TRUE(asked->isThinking());

  model.open(other);
  gate.open();
  ASSERT_TRUE(finished(request));

  EXPECT_FALSE(asked->isThinking());
  EXPECT_EQ(roles(*asked), (std::vector{ChatMessage::Role::user, ChatMessage::Role::assistant}));
  EXPECT_NE(model.conversation(), asked);
  EXPECT_TRUE(model.conversation()->messages().empty());
  EXPECT_EQ(model.project(), other);
  EXPECT_EQ(widthOf(model.workspace()->values()), 44);
  EXPECT_EQ(other->parametersData(), otherValues);
  EXPECT_EQ(window.repository->projects.size(), 2U);
}

TEST(MainViewModelAssistantTests, AReplyAfterACataloguePickMakesANewProject) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Block>(), blockValues(30));
  ASSERT_TRUE(finished(model.save()));
  const auto first = model.project();
  const auto firstValues = first->parametersData();

  Gate gate;
  window.engines.scripted->script(templateReply("test.slab", blockValues(70), {"width"}), gate.future);
  const QFuture<void> request = model.send("Une dalle de 70");
  model.browseTemplate(zelto::descriptor<fakes::Slab>());
  gate.open();
  ASSERT_TRUE(finished(request));

  ASSERT_EQ(window.repository->projects.size(), 2U);
  ASSERT_TRUE(model.project());
  EXPECT_NE(model.project(), first);
  EXPECT_EQ(model.project()->templateID(), QString("test.slab"));
  EXPECT_EQ(first->parametersData(), firstValues);
  EXPECT_EQ(first->templateID(), QString("test.block"));
}

TEST(MainViewModelAssistantTests, AReplyAfterTheWindowClosedOnlyEndsItsConversation) {
  Window window(fakeCatalogue());
  window.model->openTemplate(zelto::descriptor<fakes::Block>(), blockValues(30));
  Gate gate;
  window.engines.scripted->script(recipeReply("Cassée"), gate.future);
  const QFuture<void> request = window.model->send("Une équerre");
  const auto asked = window.model->conversation();
  window.model.reset();
  gate.open();
  ASSERT_TRUE(finished(request));
  EXPECT_FALSE(asked->isThinking());
  EXPECT_EQ(roles(*asked), (std::vector{ChatMessage::Role::user, ChatMessage::Role::assistant}));
  EXPECT_EQ(window.engines.scripted->calls().size(), 1U);
  EXPECT_TRUE(window.repository->projects.empty());
}

TEST(MainViewModelAssistantTests, ContextAndEngineFollowTheWindow) {
  Window window(fakeCatalogue());
  window.engines.preferredEngine = AssistantEngine::claude;
  MainViewModel& model = *window.model;
  window.store.update(window.store.active().id, [&] {
    PrintProfile settings = window.store.active().settings;
    settings.nozzleDiameter = Millimeters(0.6);
    return settings;
  }());

  DesignContext context = model.designContext();
  EXPECT_FALSE(context.templateID || context.values || context.recipe);
  EXPECT_EQ(context.printProfile.nozzleDiameter.value, 0.6);

  model.openTemplate(*model.descriptor("test.relief", LuminanceGrid(1, 1, {3})));
  context = model.designContext();
  EXPECT_FALSE(context.templateID || context.values || context.recipe);

  EXPECT_EQ(model.activeEngine(), AssistantEngine::claude);
  model.conversation()->appendUserMessage("Bonjour", AssistantEngine::privateCloud);
  EXPECT_EQ(model.activeEngine(), AssistantEngine::privateCloud);
}

TEST(MainViewModelAssistantTests, RecipeErrorsAreWrittenAsTheirStructure) {
  const std::vector<std::pair<RecipeError, std::string>> rows = {
      {RecipeError::tooManySteps(40), "tooManySteps(count: 40)"},
      {RecipeError::tooDeep(17), "tooDeep(depth: 17)"},
      {RecipeError::invalidInput(3, 5), "invalidInput(step: 3, input: 5)"},
      {RecipeError::inputReused(2), "inputReused(input: 2)"},
      {RecipeError::unusedStep(0), "unusedStep(step: 0)"},
      {RecipeError::wrongInputCount(4, {1, 2}, 3), "wrongInputCount(step: 4, expected: 1...2, actual: 3)"},
      {RecipeError::outOfRange(1, "say \"hi\""), "outOfRange(step: 1, field: \"say \\\"hi\\\"\")"},
      {RecipeError::geometry(2, GeometryError::invalidParameter("radius", "trop petit")),
       "geometry(step: 2, error: invalidParameter(name: \"radius\", reason: \"trop petit\"))"},
      {RecipeError::geometry(6, GeometryError::engineFailure(EngineStatus::notManifold)),
       "geometry(step: 6, error: engineFailure(status: notManifold))"},
      {RecipeError::geometry(0, GeometryError::engineException()), "geometry(step: 0, error: engineException)"},
      {RecipeError::empty(), "empty"},
  };
  for (const auto& [error, expected] : rows) {
    EXPECT_EQ(recipeErrorText(error, RecipeErrorForm::structural), expected);
  }
}

}  // namespace zelto::mainViewModelAssistantTests
