#include "ZeltoApp/Main/MainViewModel.hpp"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <nlohmann/json.hpp>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ConversationStorage.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Main/ImageProjectState.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto::mainViewModelTests {

using mainWindowFakes::finished;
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

QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

std::vector<std::string> names(const std::vector<TemplateDescriptor>& templates) {
  std::vector<std::string> result;
  for (const TemplateDescriptor& descriptor : templates) result.push_back(descriptor.localizedName().string());
  return result;
}

std::vector<std::string> ids(const std::vector<TemplateDescriptor>& templates) {
  std::vector<std::string> result;
  for (const TemplateDescriptor& descriptor : templates) result.push_back(descriptor.id().rawValue);
  return result;
}

template <class T>
T decoded(const std::optional<QByteArray>& data) {
  const nlohmann::json json = parseJson(std::string_view(data.value().constData(), data->size()));
  return JsonReader(json).decode<T>();
}

Recipe plate(std::string title = "Plaque") {
  return Recipe{std::move(title),
                {RecipeStep{.operation = RecipeOperation::box, .width = 30, .depth = 20, .height = 4}}};
}

// MARK: catalogue

TEST(MainViewModelTests, EmptyCatalogueShowsNothing) {
  Window window({});
  EXPECT_TRUE(window.model->families().empty());
  EXPECT_EQ(window.model->activeFamily(), TemplateFamily::storage);
  EXPECT_TRUE(window.model->visibleTemplates().empty());
  window.model->setSearchText("bloc");
  EXPECT_TRUE(window.model->visibleTemplates().empty());
}

TEST(MainViewModelTests, FamiliesFollowTheFamilyOrderAndTheImageTemplateComesLast) {
  Window window(MainViewModel::catalogue());
  const auto& families = window.model->families();
  ASSERT_FALSE(families.empty());
  std::size_t listed = 0;
  for (std::size_t index = 0; index < families.size(); ++index) {
    EXPECT_FALSE(families[index].templates.empty());
    if (index > 0) {
      EXPECT_LT(families[index - 1].family, families[index].family);
    }
    for (const TemplateDescriptor& descriptor : families[index].templates) {
      EXPECT_EQ(descriptor.family(), families[index].family);
    }
    listed += families[index].templates.size();
  }
  EXPECT_EQ(listed, TemplateRegistry::all().size() + TemplateRegistry::imageTemplates().size());
  EXPECT_EQ(window.model->activeFamily(), families.front().family);

  for (const TemplateDescriptor& portrait : TemplateRegistry::imageTemplates()) {
    const auto entry = std::find_if(families.begin(), families.end(),
                                    [&](const auto& candidate) { return candidate.family == portrait.family(); });
    ASSERT_NE(entry, families.end());
    EXPECT_EQ(entry->templates.back().id(), portrait.id());
  }
}

TEST(MainViewModelTests, SearchIgnoresCaseAndAccentsAndReadsSummaries) {
  Window window(MainViewModel::catalogue());
  MainViewModel& model = *window.model;
  const std::vector<std::string> storage = ids(model.visibleTemplates());
  ASSERT_FALSE(storage.empty());

  struct Row {
    const char* query;
    std::vector<std::string> expectedNames;  // exactly, in catalogue order
  };
  const std::vector<Row> rows = {
      {"GRIDFINITY",
       {"Bac Gridfinity", "Plaque de base Gridfinity", "Étiquette Gridfinity", "Adaptateur Gridfinity pour briques"}},
      {"  boite a CHARNIERE ", {"Boîte à charnière"}},
      // Only the gear's summary names the involute.
      {"developpante", {"Engrenage droit"}},
      {"ÉQUERRE", {"Équerre", "Serre-livres brique"}},
      {"zzqx", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.query);
    model.setSearchText(QString::fromUtf8(row.query));
    EXPECT_TRUE(model.isSearching());
    EXPECT_EQ(names(model.visibleTemplates()), row.expectedNames);
  }

  model.setSearchText("   \n");
  EXPECT_FALSE(model.isSearching());
  EXPECT_EQ(ids(model.visibleTemplates()), storage);
}

TEST(MainViewModelTests, OpeningATemplateSelectsItsFamilyOnlyWhenItChanges) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  EXPECT_EQ(model.activeFamily(), TemplateFamily::plates);
  QSignalSpy familyChanges(&model, &MainViewModel::activeFamilyChanged);
  QSignalSpy workspaceChanges(&model, &MainViewModel::workspaceChanged);

  model.openTemplate(zelto::descriptor<fakes::Slab>());
  EXPECT_EQ(familyChanges.count(), 0);
  EXPECT_EQ(workspaceChanges.count(), 1);

  model.openTemplate(zelto::descriptor<fakes::Block>(), blockValues(33));
  EXPECT_EQ(familyChanges.count(), 1);
  EXPECT_EQ(model.activeFamily(), TemplateFamily::shapes);
  ASSERT_TRUE(model.workspace());
  EXPECT_EQ(widthOf(model.workspace()->values()), 33);
  EXPECT_EQ(model.workspace()->debounce(), MainViewModel::workspaceDebounce);
}

TEST(MainViewModelTests, SettersNotifyOnlyRealChanges) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  QSignalSpy search(&model, &MainViewModel::searchTextChanged);
  QSignalSpy focus(&model, &MainViewModel::assistantFocusPendingChanged);
  QSignalSpy profileName(&model, &MainViewModel::importedProfileNameChanged);
  QSignalSpy project(&model, &MainViewModel::projectChanged);
  QSignalSpy conversation(&model, &MainViewModel::conversationChanged);
  for (int repeat = 0; repeat < 2; ++repeat) {
    model.setSearchText("bloc");
    model.setAssistantFocusPending(true);
    model.setImportedProfileName(QString("Atelier"));
  }
  model.newProject();  // no project: nothing to detach; the conversation is a new object
  EXPECT_EQ(search.count(), 1);
  EXPECT_EQ(focus.count(), 1);
  EXPECT_EQ(profileName.count(), 1);
  EXPECT_EQ(project.count(), 0);
  EXPECT_EQ(conversation.count(), 1);
}

// MARK: stored projects

struct StoredProject {
  const char* label;
  std::optional<QString> templateID;
  std::optional<QByteArray> parameters;
  std::optional<QByteArray> messages;
  std::optional<QByteArray> state;
};

struct Expected {
  std::optional<std::string> openedTemplate;  // none: the window keeps what it had
  bool opensRecipe = false;
  double width = 0;
  std::size_t messageCount = 0;
  bool emptyState = true;
};

TEST(MainViewModelTests, OpeningStoredProjectsReadsWhatItCan) {
  const ChatMessage hello = ChatMessage::make(ChatMessage::Role::user, "Un bloc de 40");
  const std::vector<std::uint8_t> messageBytes = encodeMessages({hello});
  const QByteArray goodMessages(reinterpret_cast<const char*>(messageBytes.data()),
                                static_cast<qsizetype>(messageBytes.size()));
  const ConversationState remembered{{}, std::string("un bloc")};
  const std::vector<std::uint8_t> stateBytes = encodeConversationState(remembered);
  const QByteArray goodState(reinterpret_cast<const char*>(stateBytes.data()),
                             static_cast<qsizetype>(stateBytes.size()));
  const QByteArray goodValues = bytes(jsonText(nlohmann::json(blockValues(40))));
  const QByteArray recipe = bytes(jsonText(nlohmann::json(plate("Support"))));

  const std::vector<std::pair<StoredProject, Expected>> rows = {
      {{"readable", "test.block", goodValues, goodMessages, goodState}, {"test.block", false, 40, 1, false}},
      {{"broken messages", "test.block", goodValues, bytes("[{\"id\":1}]"), goodState},
       {"test.block", false, 40, 0, false}},
      {{"broken state", "test.block", goodValues, goodMessages, bytes("{\"summary\":3}")},
       {"test.block", false, 40, 1, true}},
      {{"broken values", "test.block", bytes("{\"width\":"), std::nullopt, std::nullopt}, {"test.block", false, 20, 0}},
      {{"no values", "test.block", std::nullopt, std::nullopt, std::nullopt}, {"test.block", false, 20, 0}},
      {{"recipe", "recipe", recipe, goodMessages, std::nullopt}, {std::nullopt, true, 0, 1}},
      {{"recipe without data", "recipe", std::nullopt, goodMessages, goodState}, {}},
      {{"recipe that does not read", "recipe", bytes("{}"), goodMessages, goodState}, {}},
      {{"unknown template", "zz.unknown", goodValues, goodMessages, goodState}, {}},
      {{"no template", std::nullopt, goodValues, goodMessages, goodState}, {}},
  };
  for (const auto& [stored, expected] : rows) {
    SCOPED_TRACE(stored.label);
    Window window(fakeCatalogue());
    MainViewModel& model = *window.model;
    model.openTemplate(zelto::descriptor<fakes::Slab>());
    const auto before = model.workspace();
    const auto conversationBefore = model.conversation();

    auto project = std::make_shared<ZeltoProject>(QString("Projet"));
    project->setTemplateID(stored.templateID);
    project->setParametersData(stored.parameters);
    project->setMessagesData(stored.messages);
    project->setConversationData(stored.state);
    QSignalSpy errors(&model, &MainViewModel::errorChanged);
    model.open(project);

    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(window.repository->projects.empty());
    const bool opens = expected.openedTemplate || expected.opensRecipe;
    if (!opens) {
      EXPECT_EQ(model.workspace(), before);
      EXPECT_EQ(model.conversation(), conversationBefore);
      EXPECT_EQ(model.project(), nullptr);
      continue;
    }
    ASSERT_NE(model.workspace(), before);
    EXPECT_EQ(model.project(), project);
    EXPECT_EQ(model.conversation()->messages().size(), expected.messageCount);
    EXPECT_EQ(model.conversation()->state() == ConversationState::empty(), expected.emptyState);
    EXPECT_FALSE(model.conversation()->isThinking());
    if (expected.opensRecipe) {
      EXPECT_EQ(model.workspace()->recipe(), plate("Support"));
      EXPECT_EQ(model.activeFamily(), TemplateFamily::plates);
    } else {
      EXPECT_EQ(model.workspace()->templateDescriptor()->id().rawValue, *expected.openedTemplate);
      EXPECT_EQ(widthOf(model.workspace()->values()), expected.width);
    }
  }
}

TEST(MainViewModelTests, AnImageProjectReopensItsPictureAndValues) {
  Window window(fakeCatalogue());
  ParameterValues values = zelto::descriptor<fakes::Relief>().schema().defaults();
  values.set("side", ParameterValue::length(Millimeters(42)));
  const LuminanceGrid picture(2, 1, {0, 200});
  auto project = std::make_shared<ZeltoProject>(QString("Portrait"));
  project->setTemplateID(QString("test.relief"));
  project->setParametersData(bytes(ImageProjectState{values, picture}.json()));

  window.model->open(project);
  ASSERT_TRUE(window.model->workspace());
  const auto& opened = window.model->workspace()->templateDescriptor();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->image(), picture);
  EXPECT_EQ(window.model->workspace()->values()["side"]->asLength()->value, 42);
  EXPECT_EQ(window.model->activeFamily(), TemplateFamily::home);
}

TEST(MainViewModelTests, WindowRequestsOpenTemplatesAndRecentProjectsOnly) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;

  model.handle(WindowRequest::forTemplate("zz.unknown"));
  EXPECT_FALSE(model.workspace());
  model.handle(WindowRequest::forTemplate("test.block"));
  ASSERT_TRUE(model.workspace());
  EXPECT_EQ(model.workspace()->values(), zelto::descriptor<fakes::Block>().schema().defaults());

  // 21 projects, each a block as wide as its name says; the first one is the oldest.
  for (int number = 1; number <= 21; ++number) {
    auto project = std::make_shared<ZeltoProject>(QString::number(number));
    project->setTemplateID(QString("test.block"));
    project->setParametersData(bytes(jsonText(nlohmann::json(blockValues(number)))));
    project->setModifiedAt(QDateTime(QDate(2026, 3, 1), QTime(12, 0)).addSecs(number));
    window.repository->projects.push_back(project);
  }
  ASSERT_TRUE(finished(model.refreshRecents()));
  ASSERT_EQ(model.recentProjects().size(), 20U);

  const auto eleventh = model.recentProjects()[10];
  model.handle(WindowRequest::forProject(eleventh->id()));
  EXPECT_EQ(model.project(), eleventh);
  EXPECT_EQ(eleventh->name(), "11");
  EXPECT_EQ(widthOf(model.workspace()->values()), 11);

  const auto shown = model.workspace();
  model.handle(WindowRequest::forProject(window.repository->projects.front()->id()));
  EXPECT_EQ(model.workspace(), shown);
  EXPECT_EQ(model.project(), eleventh);
}

// MARK: saving

TEST(MainViewModelTests, SavingWritesEachKindOfPart) {
  ParameterValues reliefValues = zelto::descriptor<fakes::Relief>().schema().defaults();
  const LuminanceGrid picture(1, 2, {10, 250});
  struct Row {
    const char* label;
    std::function<void(MainViewModel&)> openPart;
    std::string templateID;
    std::string name;
    std::function<void(const QByteArray&)> checkParameters;
  };
  const std::vector<Row> rows = {
      {"template", [](MainViewModel& model) { model.openTemplate(zelto::descriptor<fakes::Block>(), blockValues(25)); },
       "test.block", "Bloc 25.0 × 10.0 × 5.0",
       [](const QByteArray& data) { EXPECT_EQ(widthOf(decoded<ParameterValues>(data)), 25); }},
      {"image template",
       [&](MainViewModel& model) { model.openTemplate(*model.descriptor("test.relief", picture), reliefValues); },
       "test.relief", "Relief de 10.0 mm",
       [&](const QByteArray& data) {
         const std::string text = data.toStdString();
         EXPECT_LT(text.find("\"values\""), text.find("\"image\""));
         const auto bytesRead = std::span(reinterpret_cast<const std::uint8_t*>(data.constData()), data.size());
         EXPECT_EQ(ImageProjectState::fromJson(bytesRead), (ImageProjectState{reliefValues, picture}));
       }},
      {"recipe", [](MainViewModel& model) { model.openImportedRecipe(plate("Support mural")); }, "recipe",
       "Support mural", [](const QByteArray& data) { EXPECT_EQ(decoded<Recipe>(data), plate("Support mural")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Window window(fakeCatalogue());
    MainViewModel& model = *window.model;
    row.openPart(model);
    ASSERT_TRUE(finished(model.save()));  // a recipe import has saved already: this saves again
    model.conversation()->setMessages({ChatMessage::make(ChatMessage::Role::user, "Plus large"),
                                       ChatMessage::make(ChatMessage::Role::error, "Indisponible")});
    model.conversation()->setState(ConversationState{{}, std::string("résumé")});
    ASSERT_TRUE(finished(model.save()));

    ASSERT_EQ(window.repository->projects.size(), 1U);
    const auto& stored = window.repository->projects.front();
    EXPECT_EQ(model.project(), stored);
    EXPECT_EQ(model.recentProjects(), window.repository->projects);
    EXPECT_EQ(stored->name().toStdString(), row.name);
    EXPECT_EQ(stored->templateID(), QString::fromStdString(row.templateID));
    row.checkParameters(stored->parametersData().value());
    const auto messages = decoded<std::vector<ChatMessage>>(stored->messagesData());
    EXPECT_EQ(messages, model.conversation()->messages());
    EXPECT_EQ(decoded<ConversationState>(stored->conversationData()).summary, "résumé");
    EXPECT_FALSE(model.error());
  }
}

TEST(MainViewModelTests, AFailedSaveKeepsTheProjectAndShowsTheError) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  ASSERT_TRUE(finished(model.save()));  // nothing open: nothing written
  EXPECT_TRUE(window.repository->projects.empty());

  model.openTemplate(zelto::descriptor<fakes::Block>());
  window.repository->failure = AppError::persistenceFailure("disque plein");
  ASSERT_TRUE(finished(model.save()));
  ASSERT_TRUE(model.error());
  EXPECT_TRUE(model.error()->is<AppError::PersistenceFailure>());
  EXPECT_EQ(model.project(), nullptr);

  window.repository->failure.reset();
  ASSERT_TRUE(finished(model.save()));
  EXPECT_TRUE(model.project());
  EXPECT_FALSE(model.error());  // the recent projects reloaded
}

TEST(MainViewModelTests, ATemplateOpenedForAProjectIsSavedIntoItButOneTheUserPicksIsNot) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Block>(), blockValues(30));
  ASSERT_TRUE(finished(model.save()));
  const auto first = model.project();
  ASSERT_TRUE(first);

  model.openTemplate(zelto::descriptor<fakes::Block>(), blockValues(31));
  ASSERT_TRUE(finished(model.save()));
  EXPECT_EQ(model.project(), first);
  EXPECT_EQ(widthOf(decoded<ParameterValues>(first->parametersData())), 31);

  model.browseTemplate(zelto::descriptor<fakes::Slab>());
  EXPECT_EQ(model.project(), nullptr);
  ASSERT_TRUE(finished(model.save()));
  EXPECT_EQ(window.repository->projects.size(), 2U);
  EXPECT_EQ(first->templateID(), QString("test.block"));
  EXPECT_EQ(widthOf(decoded<ParameterValues>(first->parametersData())), 31);
}

TEST(MainViewModelTests, NewProjectEmptiesTheWindow) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Block>());
  ASSERT_TRUE(finished(model.save()));
  model.conversation()->appendUserMessage("Bonjour", AssistantEngine::onDevice);
  model.setSearchText("bloc");
  model.newProject();
  EXPECT_FALSE(model.workspace());
  EXPECT_FALSE(model.project());
  EXPECT_TRUE(model.conversation()->messages().empty());
  EXPECT_FALSE(model.conversation()->isThinking());
  EXPECT_EQ(model.searchText(), "bloc");
}

// MARK: documents and status

TEST(MainViewModelTests, CurrentDocumentKeepsTheConversationAndThePicture) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  EXPECT_FALSE(model.currentDocument());
  EXPECT_FALSE(model.currentDesign());

  const LuminanceGrid picture(1, 1, {90});
  model.openTemplate(*model.descriptor("test.relief", picture));
  model.conversation()->setMessages({ChatMessage::make(ChatMessage::Role::user, "Un portrait"),
                                     ChatMessage::make(ChatMessage::Role::error, "Indisponible"),
                                     ChatMessage::make(ChatMessage::Role::assistant, "Voilà")});
  std::optional<ZeltoDocument> document = model.currentDocument();
  ASSERT_TRUE(document);
  EXPECT_EQ(document->title, "Relief de 10.0 mm");
  EXPECT_EQ(document->messages,
            (std::vector<ZeltoDocument::Message>{{ZeltoDocument::Message::Role::user, "Un portrait"},
                                                 {ZeltoDocument::Message::Role::assistant, "Voilà"}}));
  EXPECT_FALSE(document->assistantState);
  EXPECT_EQ(document->image, picture);
  EXPECT_EQ(document->printProfile, window.store.active().settings);
  const auto* design = std::get_if<ZeltoDocument::TemplateDesign>(&document->design);
  ASSERT_TRUE(design);
  EXPECT_EQ(design->id, "test.relief");
  EXPECT_EQ(design->parameters.size(), 2U);

  model.conversation()->setState(ConversationState{{}, std::string("portrait")});
  model.openImportedRecipe(plate());
  model.conversation()->setState(ConversationState{{}, std::string("plaque")});
  document = model.currentDocument();
  ASSERT_TRUE(document);
  EXPECT_EQ(std::get<Recipe>(document->design), plate());
  EXPECT_FALSE(document->image);
  ASSERT_TRUE(document->assistantState);
  EXPECT_EQ(decodeConversationState(document->assistantState).summary, "plaque");
}

TEST(MainViewModelTests, StatusTextFollowsTheLocale) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  EXPECT_TRUE(model.statusText().isEmpty());
  window.defaults.setString(displayUnitDefaultsKey, "millimeters");

  const QLocale french = QLocale();
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct Row {
    QLocale locale;
    std::size_t triangles;
    bool closed;
    QString expectedStart;
  };
  const std::vector<Row> rows = {
      {french, 1234567, true, "20 × 10 × 5 mm · 1,0 cm³ · maillage fermé, "},
      {french, 12, false, "20 × 10 × 5 mm · 1,0 cm³ · maillage ouvert, "},
      {english, 1234567, true, "20 × 10 × 5 mm · 1.0 cm³ · " + appText("maillage fermé") + ", "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale.name().toStdString() + " " + std::to_string(row.triangles));
    window.generator->triangleCount = row.triangles;
    window.generator->isManifold = row.closed;
    model.openTemplate(zelto::descriptor<fakes::Block>());
    EXPECT_TRUE(model.statusText().isEmpty());  // no model yet
    window.settle();
    QLocale::setDefault(row.locale);
    EXPECT_EQ(model.statusText(),
              row.expectedStart + appText("%1 triangles", row.locale.toString(static_cast<qulonglong>(row.triangles))));
  }
  QLocale::setDefault(french);
}

// MARK: suggestions

TEST(MainViewModelTests, SuggestionsTakeTheFirstEightTemplatesTheWindowLists) {
  const TemplateDescriptor block = zelto::descriptor<fakes::Block>();    // three examples
  const TemplateDescriptor slab = zelto::descriptor<fakes::Slab>();      // none
  const TemplateDescriptor relief = zelto::descriptor<fakes::Relief>();  // one
  Window window(fakeCatalogue());
  ASSERT_EQ(block.examples().size(), 3U);
  ASSERT_TRUE(slab.examples().empty());
  ASSERT_EQ(relief.examples().size(), 1U);

  // Eight candidates the window lists, one without examples, then one more that is not offered.
  const std::vector<TemplateDescriptor> candidates = {block, relief, block, slab, block, relief, block, relief, block};
  const std::vector<Suggestion> offered = window.model->suggestionsAmong(candidates);
  ASSERT_EQ(offered.size(), 7U);
  EXPECT_EQ(offered[0].id, "test.block-1");
  EXPECT_EQ(offered[0].values, block.examples()[1]);
  EXPECT_EQ(offered[0].title, block.exampleTitles()[1]);
  EXPECT_EQ(offered[1].id, "test.relief-0");
  EXPECT_EQ(offered[1].values, relief.examples()[0]);
  EXPECT_EQ(offered[6].id, "test.relief-0");

  // A template the window does not list is passed over without taking a place.
  Window blocksOnly({block});
  const std::vector<Suggestion> blocks = blocksOnly.model->suggestionsAmong({relief, slab, block});
  ASSERT_EQ(blocks.size(), 1U);
  EXPECT_EQ(blocks[0].templateDescriptor.id(), block.id());
  EXPECT_TRUE(Window({}).model->suggestions().empty());
}

}  // namespace zelto::mainViewModelTests
