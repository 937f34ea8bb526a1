#include "ZeltoApp/Main/PartFabricator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>

#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <nlohmann/json.hpp>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/ConversationStorage.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Shell/CommandLineAutomation.hpp"
#include "ZeltoApp/Support/ScriptedAssistant.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::partFabricatorTests {

using testing::ScriptedAssistant;
using testing::ScriptedEngines;
using testing::waitFor;

using Outcome = std::variant<FabricatedPart, AppError>;

Outcome outcome(const QFuture<FabricatedPart>& future) {
  EXPECT_TRUE(waitFor(future)) << "the fabricator never answered";
  try {
    return future.result();
  } catch (const AppError& error) {
    return error;
  }
}

const AppError& failure(const Outcome& result) {
  if (const auto* error = std::get_if<AppError>(&result)) return *error;
  throw std::logic_error("the fabricator succeeded");
}

const FabricatedPart& part(const Outcome& result) {
  if (const auto* made = std::get_if<FabricatedPart>(&result)) return *made;
  throw std::logic_error(("the fabricator failed: " + std::get<AppError>(result).description()).toStdString());
}

Recipe recipe(const std::string& title, double width = 40, double depth = 20, double height = 5) {
  const std::string text = R"({"title":")" + title + R"(","steps":[{"operation":"box","inputs":[],"width":)" +
                           std::to_string(width) + R"(,"depth":)" + std::to_string(depth) + R"(,"height":)" +
                           std::to_string(height) + "}]}";
  return JsonReader(parseJson(text)).decode<Recipe>();
}

TemplateDescriptor descriptor(const std::string& id) { return *TemplateRegistry::descriptor(TemplateID(id)); }

// A generator whose every model has a triangle that names a missing vertex, which no file format
// can hold.
class BrokenMeshGenerator final : public ModelGenerating {
 public:
  QFuture<GeneratedModel> generate(const GenerationRequest&) const override {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    mesh.triangles = {{0, 1, 7}};
    GeneratedModel model;
    model.id = QUuid::createUuid();
    model.mesh = std::make_shared<const Mesh>(mesh);
    model.bounds = BoundingBox{Vector3D{0, 0, 0}, Vector3D{10, 10, 0}};
    return QtFuture::makeReadyFuture(model);
  }
};

struct Fixture {
  MemoryUserDefaults defaults;
  PrintProfileStore profiles{defaults};
  TemplateModelGenerator generator;
  BrokenMeshGenerator brokenGenerator;
  std::shared_ptr<MockProjectRepository> repository = std::make_shared<MockProjectRepository>();
  std::unique_ptr<ScriptedEngines> engines;
  std::unique_ptr<PartFabricator> fabricator;

  explicit Fixture(std::shared_ptr<const DesignAssisting> assistant,
                   AssistantAvailability availability = AssistantAvailability::available, bool withRepository = true,
                   bool brokenMeshes = false) {
    defaults.setString(QString::fromLatin1(displayUnitDefaultsKey), QStringLiteral("millimeters"));
    engines = std::make_unique<ScriptedEngines>(AssistantEngine::claude, std::move(assistant), availability);
    fabricator = std::make_unique<PartFabricator>(*engines, profiles,
                                                  brokenMeshes ? static_cast<const ModelGenerating&>(brokenGenerator)
                                                               : static_cast<const ModelGenerating&>(generator),
                                                  withRepository ? repository : nullptr, defaults);
  }

  static Fixture withoutRepository(std::shared_ptr<const DesignAssisting> assistant = nullptr) {
    return Fixture(std::move(assistant), AssistantAvailability::available, false);
  }
};

// ---- fabricate: failures ----

struct FailureRow {
  const char* name;
  QString description;
  std::shared_ptr<ScriptedAssistant> assistant;  // none: the engine has no assistant
  AssistantAvailability availability;
  bool brokenMeshes;
  std::function<bool(const AppError&)> isExpectedCase;
  QString expectedText;
  int expectedCalls;
};

TEST(PartFabricatorTests, FailuresCarryTheirFrenchTextAndStoreNothing) {
  const auto proposing = [](const std::string& id) {
    return ScriptedAssistant::proposing(DesignProposal::templated(TemplateID(id), {}, {}));
  };
  const auto invalidInput = [](const AppError& e) { return e.is<AppError::InvalidInput>(); };
  const auto assistantFailed = [](const AppError& e) { return e.is<AppError::AssistantFailed>(); };
  const auto generationFailed = [](const AppError& e) { return e.is<AppError::GenerationFailed>(); };
  const auto persistence = [](const AppError& e) { return e.is<AppError::PersistenceFailure>(); };
  const QString cannotBuild = QStringLiteral("La pièce ne peut pas être construite avec ces dimensions.");
  const std::vector<FailureRow> rows = {
      {"blank", QStringLiteral(" \n\t"), proposing("shape.box"), AssistantAvailability::available, false, invalidInput,
       QStringLiteral("Saisie invalide : la description est vide."), 0},
      {"no key", QStringLiteral("un cube"), nullptr, AssistantAvailability::missingAPIKey, false, assistantFailed,
       QString::fromStdString(*explanation(AssistantAvailability::missingAPIKey)), 0},
      {"no explanation", QStringLiteral("un cube"), nullptr, AssistantAvailability::available, false, assistantFailed,
       QStringLiteral("L’assistant est indisponible."), 0},
      {"refusal", QStringLiteral("un cube"), ScriptedAssistant::failing(AssistantError::refused("non")),
       AssistantAvailability::available, false, assistantFailed,
       QString::fromStdString(AssistantError::refused("non").explanation()), 1},
      {"network", QStringLiteral("un cube"), ScriptedAssistant::failing(AssistantError(AssistantError::Case::network)),
       AssistantAvailability::available, false, assistantFailed,
       QString::fromStdString(AssistantError(AssistantError::Case::network).explanation()), 1},
      {"network, nothing on the device", QStringLiteral("un cube"),
       ScriptedAssistant::failing(AssistantError(AssistantError::Case::network)),
       AssistantAvailability::deviceNotEligible, false, assistantFailed,
       QStringLiteral("Le moteur distant est injoignable. Vérifiez la connexion à Internet."), 1},
      {"unknown template", QStringLiteral("un cube"), proposing("zz.unknown"), AssistantAvailability::available, false,
       generationFailed, cannotBuild, 1},
      {"portrait", QStringLiteral("un portrait"), proposing("home.spiralPortrait"), AssistantAvailability::available,
       false, generationFailed, cannotBuild, 1},
      {"recipe without steps", QStringLiteral("rien"),
       ScriptedAssistant::proposing(DesignProposal::recipe(Recipe{"Vide", {}})), AssistantAvailability::available,
       false, generationFailed, cannotBuild, 1},
      {"unwritable mesh", QStringLiteral("un cube"), proposing("shape.box"), AssistantAvailability::available, true,
       persistence,
       QStringLiteral("L’enregistrement a échoué : la pièce contient des sommets ou des faces que ce format ne peut "
                      "pas enregistrer."),
       1},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture fixture(row.assistant, row.availability, true, row.brokenMeshes);
    const Outcome result = outcome(fixture.fabricator->fabricate(row.description, ExportFormat::stl));
    ASSERT_TRUE(std::holds_alternative<AppError>(result));
    EXPECT_TRUE(row.isExpectedCase(failure(result))) << failure(result).what();
    EXPECT_EQ(failure(result).description(), row.expectedText);
    if (row.assistant) {
      EXPECT_EQ(row.assistant->calls, row.expectedCalls);
    }
    EXPECT_TRUE(fixture.repository->projects.empty());
  }
}

// ---- fabricate: parts and stored projects ----

TEST(PartFabricatorTests, RecipePartIsExportedNamedAndStored) {
  ConversationState conversation;
  conversation.summary = "Un support de 40 mm.";
  const auto assistant =
      ScriptedAssistant::proposing(DesignProposal::recipe(recipe("Support 3/4")), "Voici un support.", conversation);
  struct Row {
    ExportFormat format;
    const char* filename;
    const char* contentType;
    QByteArray leading;
  };
  for (const Row& row : {Row{ExportFormat::stl, "Support 3-4.stl", "model/stl", {}},
                         Row{ExportFormat::threeMF, "Support 3-4.3mf", "model/3mf", QByteArray("PK\x03\x04")}}) {
    SCOPED_TRACE(row.filename);
    Fixture fixture(assistant);
    const Outcome result =
        outcome(fixture.fabricator->fabricate(QStringLiteral("  un support pour étagère\n"), row.format));
    const FabricatedPart& made = part(result);
    EXPECT_EQ(made.title, QStringLiteral("Support 3/4"));
    EXPECT_EQ(made.filename, QString::fromUtf8(row.filename));
    EXPECT_EQ(made.contentType, QString::fromLatin1(row.contentType));
    EXPECT_EQ(made.size, QStringLiteral("40 × 20 × 5 mm"));
    if (row.format == ExportFormat::stl) {
      // A binary STL: 80 bytes of header, the triangle count, 50 bytes per triangle (a box has 12).
      ASSERT_GE(made.file.size(), 84);
      quint32 count = 0;
      std::memcpy(&count, made.file.constData() + 80, sizeof count);
      EXPECT_EQ(count, 12u);
      EXPECT_EQ(made.file.size(), 84 + 50 * static_cast<qsizetype>(count));
    } else {
      EXPECT_TRUE(made.file.startsWith(row.leading));
    }

    ASSERT_EQ(fixture.repository->projects.size(), 1u);
    const ZeltoProject& stored = *fixture.repository->projects.front();
    EXPECT_EQ(stored.name(), made.title);
    EXPECT_EQ(stored.templateID(), QStringLiteral("recipe"));
    ASSERT_TRUE(stored.parametersData());
    EXPECT_EQ(JsonReader(parseJson(stored.parametersData()->toStdString())).decode<Recipe>(), recipe("Support 3/4"));
    ASSERT_TRUE(stored.messagesData());
    const std::vector<ChatMessage> messages =
        decodeMessages(std::vector<std::uint8_t>(stored.messagesData()->cbegin(), stored.messagesData()->cend()));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].role, ChatMessage::Role::user);
    EXPECT_EQ(messages[0].text, "un support pour étagère");
    EXPECT_EQ(messages[1].role, ChatMessage::Role::assistant);
    EXPECT_EQ(messages[1].text, "Voici un support.");
    EXPECT_NE(messages[0].id, messages[1].id);
    ASSERT_TRUE(stored.conversationData());
    EXPECT_EQ(decodeConversationState(
                  std::vector<std::uint8_t>(stored.conversationData()->cbegin(), stored.conversationData()->cend())),
              conversation);
    EXPECT_EQ(assistant->calls.exchange(0), 1);
  }
}

TEST(PartFabricatorTests, TemplateProposalLackingKeysIsBuiltWithTheDefaults) {
  ParameterValues proposed;
  proposed.set("width", ParameterValue::length(Millimeters(30)));
  proposed.set("unknownKey", ParameterValue::integer(3));
  Fixture fixture(ScriptedAssistant::proposing(DesignProposal::templated(TemplateID("shape.box"), proposed, {})));
  const Outcome result = outcome(fixture.fabricator->fabricate(QStringLiteral("un bloc"), ExportFormat::threeMF));
  const FabricatedPart& made = part(result);

  const TemplateDescriptor box = descriptor("shape.box");
  const ParameterValues completed = box.schema().completed(proposed);
  EXPECT_EQ(made.title, QString::fromStdString(box.shortDescription(completed).string()));
  ASSERT_EQ(fixture.repository->projects.size(), 1u);
  const ZeltoProject& stored = *fixture.repository->projects.front();
  EXPECT_EQ(stored.templateID(), QStringLiteral("shape.box"));
  const ParameterValues storedValues =
      JsonReader(parseJson(stored.parametersData()->toStdString())).decode<ParameterValues>();
  EXPECT_EQ(storedValues, completed);
  EXPECT_EQ(storedValues["width"], ParameterValue::length(Millimeters(30)));
  EXPECT_FALSE(storedValues["unknownKey"]);
  EXPECT_EQ(storedValues.storage.size(), box.schema().defaults().storage.size());
}

TEST(PartFabricatorTests, StoreFailuresAndAMissingStoreStillGiveThePart) {
  const auto assistant = ScriptedAssistant::proposing(DesignProposal::recipe(recipe("Cale")));
  Fixture failing(assistant);
  failing.repository->failure = AppError::persistenceFailure(QStringLiteral("disque plein"));
  EXPECT_EQ(part(outcome(failing.fabricator->fabricate(QStringLiteral("une cale"), ExportFormat::stl))).title,
            QStringLiteral("Cale"));

  Fixture storeless = Fixture::withoutRepository(assistant);
  EXPECT_EQ(part(outcome(storeless.fabricator->fabricate(QStringLiteral("une cale"), ExportFormat::stl))).filename,
            QStringLiteral("Cale.stl"));
  const Outcome last = outcome(storeless.fabricator->exportLast(ExportFormat::stl));
  EXPECT_TRUE(failure(last).is<AppError::NoRecentProject>());
  EXPECT_EQ(failure(last).description(),
            QStringLiteral("Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto."));
}

TEST(PartFabricatorTests, SizeFollowsTheDisplayUnitWhileTheFileStaysInMillimetres) {
  const auto assistant = ScriptedAssistant::proposing(DesignProposal::recipe(recipe("Plaque", 50.8, 25.4, 12.7)));
  Fixture fixture(assistant);
  const FabricatedPart inMillimetres =
      part(outcome(fixture.fabricator->fabricate(QStringLiteral("une plaque"), ExportFormat::stl)));
  fixture.defaults.setString(QString::fromLatin1(displayUnitDefaultsKey), QStringLiteral("inches"));
  const FabricatedPart inInches =
      part(outcome(fixture.fabricator->fabricate(QStringLiteral("une plaque"), ExportFormat::stl)));
  // The decimal separator is the locale's; the digits and the unit are what matter here.
  EXPECT_EQ(QString(inMillimetres.size).replace(u',', u'.'), QStringLiteral("50.8 × 25.4 × 12.7 mm"));
  EXPECT_EQ(QString(inInches.size).replace(u',', u'.'), QStringLiteral("2 × 1 × 0.5 in"));
  EXPECT_EQ(inInches.file, inMillimetres.file);
}

TEST(PartFabricatorTests, OverlappingCallsFromAnyThreadEachStoreTheirPart) {
  const auto assistant = std::make_shared<ScriptedAssistant>([](const std::string& request) {
    return AssistantReply{DesignProposal::recipe(recipe(request)), "ok", {}, {}};
  });
  Fixture fixture(assistant);
  QFuture<FabricatedPart> first = fixture.fabricator->fabricate(QStringLiteral("Premier"), ExportFormat::stl);
  // Called from a worker thread, as the bus or a script may call it.
  QFuture<QFuture<FabricatedPart>> fromWorker = QtConcurrent::run(
      [&fixture] { return fixture.fabricator->fabricate(QStringLiteral("Second"), ExportFormat::threeMF); });
  fromWorker.waitForFinished();
  const QFuture<FabricatedPart> second = fromWorker.result();
  EXPECT_EQ(part(outcome(first)).title, QStringLiteral("Premier"));
  EXPECT_EQ(part(outcome(second)).title, QStringLiteral("Second"));
  ASSERT_EQ(fixture.repository->projects.size(), 2u);
  EXPECT_NE(fixture.repository->projects[0]->id(), fixture.repository->projects[1]->id());
}

// ---- file names ----

TEST(PartFabricatorTests, FileNamesStayOneSafeComponent) {
  struct Row {
    QString title;
    ExportFormat format;
    QString expected;
  };
  const QString accents = QString(300, QChar(u'é'));
  const std::vector<Row> rows = {
      {QStringLiteral("Support 3/4"), ExportFormat::stl, QStringLiteral("Support 3-4.stl")},
      {QStringLiteral("Support 3/4"), ExportFormat::threeMF, QStringLiteral("Support 3-4.3mf")},
      {QStringLiteral("a:b"), ExportFormat::stl, QStringLiteral("a:b.stl")},
      {QString::fromUtf8("a\0b", 3), ExportFormat::stl, QStringLiteral("a-b.stl")},
      {QStringLiteral("ligne\nsuivante\t"), ExportFormat::stl, QStringLiteral("ligne-suivante-.stl")},
      {QStringLiteral(".."), ExportFormat::stl, QStringLiteral("Zelto.stl")},
      {QStringLiteral(""), ExportFormat::threeMF, QStringLiteral("Zelto.3mf")},
      {QStringLiteral(".caché"), ExportFormat::stl, QStringLiteral("caché.stl")},
      {QStringLiteral("-rf"), ExportFormat::stl, QStringLiteral("rf.stl")},
      {QStringLiteral("Bac\u202Etxt.exe"), ExportFormat::stl, QStringLiteral("Bac-txt.exe.stl")},
      // A stem of at most 200 bytes leaves room for a " 2" that keeps an existing file.
      {accents, ExportFormat::stl, QString(100, QChar(u'é')) + QStringLiteral(".stl")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title.toStdString());
    const QString name = partFileName(row.title, row.format);
    EXPECT_EQ(name, row.expected);
    EXPECT_LE(name.toUtf8().size(), 255);
  }
  // A cut that would fall inside a character backs off to the character's start.
  const QString cut = partFileName(QStringLiteral("x") + accents, ExportFormat::threeMF);
  EXPECT_EQ(cut, QStringLiteral("x") + QString(99, QChar(u'é')) + QStringLiteral(".3mf"));
}

// Parts whose titles would make misleading or unwritable names: every file the command line writes
// for them lands in its folder, under a name that shows as what it is, with the exported bytes,
// also when a second copy needs a " 2" before the extension.
TEST(PartFabricatorTests, HostileTitlesGiveFilesThatWriteInTheirFolder) {
  std::string longest(255, 'z');
  std::string accents;
  for (int index = 0; index < 150; ++index) accents += "é";
  const std::vector<std::string> titles = {
      ".caché",
      "..",
      "-rf --no-preserve-root",
      "  espace devant",
      "Bac\u202Etxt.exe",
      "\u2067à droite",
      "\x1b[2J\x07"
      "efface",
      "a/../../b",
      "ligne\nsuivante",
      longest,
      accents,
      "x" + accents,
  };
  QTemporaryDir folder;
  const std::filesystem::path root = folder.path().toStdString();
  for (const std::string& title : titles) {
    SCOPED_TRACE(title);
    const std::string json = R"({"title":)" + nlohmann::json(title).dump() +
                             R"(,"steps":[{"operation":"box","inputs":[],"width":40,"depth":20,"height":5}]})";
    Fixture fixture(ScriptedAssistant::proposing(DesignProposal::recipe(JsonReader(parseJson(json)).decode<Recipe>())));
    const FabricatedPart made =
        part(outcome(fixture.fabricator->fabricate(QStringLiteral("une pièce"), ExportFormat::stl)));
    EXPECT_EQ(made.title.toStdString(), title) << "the title itself is kept";
    const std::string name = made.filename.toStdString();
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(name.ends_with(".stl"));
    EXPECT_EQ(std::string(".- ").find(name.front()), std::string::npos) << name;
    EXPECT_EQ(made.filename.indexOf(QChar(0x202E)), -1);
    EXPECT_EQ(made.filename.indexOf(QChar(0x2067)), -1);
    EXPECT_FALSE(std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    for (const char* copy : {"first", "second"}) {
      SCOPED_TRACE(copy);
      std::filesystem::path written;
      ASSERT_NO_THROW(written = writeWithoutReplacing(root, made.filename, made.file));
      EXPECT_EQ(written.parent_path(), root);
      EXPECT_LE(written.filename().string().size(), 255u);
      std::ifstream stream(written, std::ios::binary);
      const std::string back{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
      EXPECT_EQ(QByteArray::fromStdString(back), made.file);
    }
  }
}

// ---- exportLast ----

std::shared_ptr<ZeltoProject> project(const char* name, std::optional<QString> templateID,
                                      std::optional<QByteArray> parameters, int minutesAgo) {
  const QDateTime when = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
  auto record = std::make_shared<ZeltoProject>(QUuid::createUuid(), QString::fromUtf8(name), when, when);
  record->setTemplateID(std::move(templateID));
  record->setParametersData(std::move(parameters));
  return record;
}

QByteArray valuesData(const ParameterValues& values) {
  return QByteArray::fromStdString(jsonText(nlohmann::json(values)));
}

TEST(PartFabricatorTests, ExportLastTakesTheNewestProjectThatCanBeRebuilt) {
  const TemplateDescriptor gear = descriptor("mech.gear");
  const TemplateDescriptor box = descriptor("shape.box");
  const QString gearTitle = QString::fromStdString(gear.shortDescription(gear.schema().defaults()).string());
  const QString boxTitle = QString::fromStdString(box.shortDescription(box.schema().defaults()).string());
  const QByteArray recipeData = QByteArray::fromStdString(jsonText(nlohmann::json(recipe("Équerre"))));
  struct Row {
    const char* name;
    std::vector<std::shared_ptr<ZeltoProject>> projects;
    QString expectedTitle;  // empty: no recent project
  };
  std::vector<Row> rows = {
      {"portrait then gear",
       {project("Portrait", QStringLiteral("home.spiralPortrait"), valuesData({}), 1),
        project("Engrenage", QStringLiteral("mech.gear"), valuesData(gear.schema().defaults()), 2)},
       gearTitle},
      {"damaged values give the defaults",
       {project("Bloc", QStringLiteral("shape.box"), QByteArray("{\"storage\": [oops"), 1),
        project("Engrenage", QStringLiteral("mech.gear"), valuesData(gear.schema().defaults()), 2)},
       boxTitle},
      {"a recipe", {project("Équerre", QStringLiteral("recipe"), recipeData, 1)}, QStringLiteral("Équerre")},
      {"an unreadable recipe is passed over",
       {project("Cassé", QStringLiteral("recipe"), QByteArray("{}"), 1),
        project("Bloc", QStringLiteral("shape.box"), std::nullopt, 3)},
       boxTitle},
      {"empty store", {}, {}},
  };
  // Ten projects that cannot be rebuilt, newer than the one that can.
  Row eleven{"only the eleventh builds", {}, {}};
  for (int index = 0; index < 10; ++index) {
    eleven.projects.push_back(index % 2 == 0
                                  ? project("Sans modèle", std::nullopt, std::nullopt, index + 1)
                                  : project("Inconnu", QStringLiteral("zz.unknown"), std::nullopt, index + 1));
  }
  eleven.projects.push_back(
      project("Engrenage", QStringLiteral("mech.gear"), valuesData(gear.schema().defaults()), 60));
  rows.push_back(eleven);

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture fixture(nullptr);
    fixture.repository->projects = row.projects;
    std::vector<QDateTime> dates;
    for (const auto& stored : row.projects) dates.push_back(stored->modifiedAt());

    const Outcome result = outcome(fixture.fabricator->exportLast(ExportFormat::threeMF));
    if (row.expectedTitle.isEmpty()) {
      EXPECT_TRUE(failure(result).is<AppError::NoRecentProject>());
    } else {
      EXPECT_EQ(part(result).title, row.expectedTitle);
      EXPECT_EQ(part(result).contentType, QStringLiteral("model/3mf"));
      EXPECT_TRUE(part(result).file.startsWith("PK"));
    }
    ASSERT_EQ(fixture.repository->projects.size(), row.projects.size()) << "nothing is stored";
    for (std::size_t index = 0; index < row.projects.size(); ++index) {
      EXPECT_EQ(row.projects[index]->modifiedAt(), dates[index]);
    }
  }
}

TEST(PartFabricatorTests, ExportLastPassesTheStoreFailureOnUnchanged) {
  Fixture fixture(nullptr);
  fixture.repository->failure = AppError::persistenceFailure(QStringLiteral("base verrouillée"));
  const Outcome result = outcome(fixture.fabricator->exportLast(ExportFormat::stl));
  EXPECT_TRUE(failure(result).is<AppError::PersistenceFailure>());
  EXPECT_EQ(failure(result).description(), QStringLiteral("L’enregistrement a échoué : base verrouillée"));
}

}  // namespace zelto::partFabricatorTests
