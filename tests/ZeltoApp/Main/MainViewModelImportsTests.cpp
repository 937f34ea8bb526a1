#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ConversationStorage.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"
#include "ZeltoImport/Images/InkImage.hpp"
#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto::mainViewModelImportsTests {

using mainWindowFakes::finished;
using mainWindowFakes::RecordedSheet;
using mainWindowFakes::Window;
namespace fs = std::filesystem;

std::vector<TemplateDescriptor> fakeCatalogue() {
  return {zelto::descriptor<fakes::Block>(), zelto::descriptor<fakes::Slab>(), zelto::descriptor<fakes::Relief>()};
}

Recipe plate(std::string title = "Plaque") {
  return Recipe{std::move(title),
                {RecipeStep{.operation = RecipeOperation::box, .width = 30, .depth = 20, .height = 4}}};
}

// A folder of files made for one test.
struct Folder {
  QTemporaryDir directory;

  fs::path path(const std::string& name) const { return fs::path(directory.path().toStdString()) / name; }

  fs::path write(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
  }

  fs::path write(const std::string& name, const std::vector<std::uint8_t>& content) const {
    return write(name, std::string(content.begin(), content.end()));
  }

  // A file of `size` bytes that takes no room on disk.
  fs::path sparse(const std::string& name, std::int64_t size) const {
    const int descriptor = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(descriptor, 0);
    EXPECT_EQ(::ftruncate(descriptor, size), 0);
    ::close(descriptor);
    return path(name);
  }
};

std::string errorText(const MainViewModel& model) {
  return model.error() ? model.error()->description().toStdString() : std::string("(no error)");
}

ZeltoDocument blockDocument(double width, std::string templateID = "test.block") {
  PrintProfile profile = PrintProfile::standard();
  profile.nozzleDiameter = Millimeters(0.8);
  return ZeltoDocument(
      "Bloc reçu", ZeltoDocument::TemplateDesign{std::move(templateID), {{"width", ParameterLiteral::number(width)}}},
      profile, {{ZeltoDocument::Message::Role::user, "Un bloc"}, {ZeltoDocument::Message::Role::assistant, "Le voici"}},
      encodeConversationState(ConversationState{{}, std::string("bloc")}), std::nullopt, "Zelto 1",
      std::chrono::system_clock::now());
}

std::string documentText(const ZeltoDocument& document) {
  const std::vector<std::uint8_t> bytes = document.data();
  return std::string(bytes.begin(), bytes.end());
}

// The document's text with its version replaced.
std::string withVersion(std::string text, int version) {
  const std::size_t at = text.find("\"version\"");
  const std::size_t value = text.find_first_of("0123456789", at);
  return text.replace(value, 1, std::to_string(version));
}

// The document's text with one entry's value replaced.
std::string withEntry(const std::string& text, const std::string& key, const nlohmann::json& value) {
  nlohmann::json json = nlohmann::json::parse(text);
  json[key] = value;
  return json.dump();
}

TEST(MainViewModelImportsTests, DocumentsAreRecognisedWhateverTheirName) {
  Folder folder;
  const std::string document = documentText(blockDocument(40));
  const std::string damaged = withEntry(document, "design", 3);
  struct Row {
    const char* label;
    fs::path file;
    std::string expectedError;  // empty: the document opens
  };
  const std::vector<Row> rows = {
      {"document under another name", folder.write("bloc.txt", document), ""},
      {"JSON that is no document", folder.write("x.txt", "{\"format\": \"autre\", \"version\": 1}"),
       "Ce fichier n’est pas un document Zelto."},
      {"not JSON", folder.write("notes", "bonjour"), "Ce fichier n’est pas un document Zelto."},
      {"newer", folder.write("neuf.zelto", withVersion(document, 2)),
       "Ce document vient d’une version plus récente de Zelto."},
      {"damaged", folder.write("abime.zelto", damaged), "Ce document Zelto est incomplet ou abîmé."},
      {"larger than any document", folder.sparse("grand.zelto", 30 * 1024 * 1024),
       "Ce fichier n’est pas un document Zelto."},
      {"missing", folder.path("absent.zelto"), "Impossible de lire ce fichier : il est introuvable."},
      {"a folder", folder.path("dossier.zelto"), "Impossible de lire ce fichier : ce n’est pas un fichier ordinaire."},
  };
  fs::create_directory(folder.path("dossier.zelto"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Window window(fakeCatalogue());
    ASSERT_TRUE(finished(window.model->importFile(row.file)));
    if (row.expectedError.empty()) {
      EXPECT_FALSE(window.model->error()) << errorText(*window.model);
      ASSERT_TRUE(window.model->workspace());
      EXPECT_EQ(window.model->workspace()->values()["width"]->asLength()->value, 40);
    } else {
      EXPECT_TRUE(errorText(*window.model).starts_with(row.expectedError)) << errorText(*window.model);
      EXPECT_FALSE(window.model->workspace());
    }
  }
}

TEST(MainViewModelImportsTests, ADocumentBecomesANewProjectWithoutItsPrinterProfile) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Slab>());
  ASSERT_TRUE(finished(model.save()));
  const auto attached = model.project();
  const PrintProfile settings = window.store.active().settings;

  ASSERT_TRUE(finished(model.openDocument(blockDocument(45))));
  ASSERT_TRUE(model.project());
  EXPECT_NE(model.project(), attached);
  EXPECT_EQ(window.repository->projects.size(), 2U);
  EXPECT_EQ(attached->templateID(), QString("test.slab"));
  EXPECT_EQ(model.project()->templateID(), QString("test.block"));
  EXPECT_EQ(window.store.active().settings, settings);
  ASSERT_EQ(model.conversation()->messages().size(), 2U);
  EXPECT_EQ(model.conversation()->messages()[1].role, ChatMessage::Role::assistant);
  EXPECT_EQ(model.conversation()->state().summary, "bloc");
  EXPECT_EQ(model.workspace()->values()["width"]->asLength()->value, 45);
  EXPECT_EQ(model.activeFamily(), TemplateFamily::shapes);

  ZeltoDocument recipe = blockDocument(0);
  recipe.design = plate("Équerre reçue");
  recipe.assistantState = std::vector<std::uint8_t>{'{'};  // unreadable: an empty memory
  ASSERT_TRUE(finished(model.openDocument(recipe)));
  EXPECT_EQ(model.workspace()->recipe(), plate("Équerre reçue"));
  EXPECT_EQ(model.conversation()->state(), ConversationState::empty());
  EXPECT_EQ(window.repository->projects.size(), 3U);
  EXPECT_EQ(model.project()->name(), "Équerre reçue");
}

TEST(MainViewModelImportsTests, ADocumentOfAnUnknownTemplateChangesNothing) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Slab>());
  ASSERT_TRUE(finished(model.save()));
  const auto workspace = model.workspace();
  const auto project = model.project();
  const auto conversation = model.conversation();

  ASSERT_TRUE(finished(model.openDocument(blockDocument(40, "zz.unknown"))));
  EXPECT_EQ(errorText(model), "Ce document utilise le gabarit « zz.unknown », inconnu de cette version de Zelto.");
  EXPECT_EQ(model.workspace(), workspace);
  EXPECT_EQ(model.project(), project);
  EXPECT_EQ(model.conversation(), conversation);
  EXPECT_EQ(window.repository->projects.size(), 1U);
}

TEST(MainViewModelImportsTests, PrinterProfilesAreAddedUnderAFreeName) {
  Folder folder;
  const PrintProfileDocument received("Atelier", PrintProfile::standard(), std::nullopt, "Zelto 1");
  const std::vector<std::uint8_t> bytes = received.data();
  const std::string text(bytes.begin(), bytes.end());
  const fs::path file = folder.write("atelier.ZeltoProfile", text);

  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  const qsizetype before = window.store.profiles().size();
  model.setError(AppError::notFound());
  ASSERT_TRUE(finished(model.importFile(file)));
  EXPECT_FALSE(model.error());
  EXPECT_EQ(model.importedProfileName(), QString("Atelier"));
  ASSERT_TRUE(finished(model.importFile(file)));
  EXPECT_EQ(window.store.profiles().size(), before + 2);
  ASSERT_TRUE(model.importedProfileName());
  EXPECT_TRUE(model.importedProfileName()->endsWith(" (reçu)"));
  EXPECT_EQ(window.store.profiles().back().name, *model.importedProfileName());

  struct Row {
    const char* label;
    fs::path file;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"newer", folder.write("neuf.zeltoprofile", withVersion(text, 2)),
       "Ce profil vient d’une version plus récente de Zelto."},
      {"damaged", folder.write("abime.zeltoprofile", withEntry(text, "settings", 1)),
       "Ce profil d’impression est incomplet ou abîmé."},
      {"foreign", folder.write("autre.zeltoprofile", "[1, 2]"), "Ce fichier n’est pas un profil d’impression Zelto."},
      {"larger than any profile", folder.sparse("grand.zeltoprofile", 1024 * 1024 + 1),
       "Ce fichier n’est pas un profil d’impression Zelto."},
      // Nothing was to be saved: the words are those of reading, as in the printing settings.
      {"missing", folder.path("absent.zeltoprofile"), "Impossible de lire ce fichier : il est introuvable."},
      {"a folder", folder.path("dossier.zeltoprofile"),
       "Impossible de lire ce fichier : ce n’est pas un fichier ordinaire."},
  };
  fs::create_directory(folder.path("dossier.zeltoprofile"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ASSERT_TRUE(finished(model.importFile(row.file)));
    EXPECT_EQ(errorText(model), row.expected);
  }
  EXPECT_EQ(window.store.profiles().size(), before + 2);
}

TEST(MainViewModelImportsTests, OutlinesAndPicturesOpenTheirSheetsWithinTheirLimits) {
  Folder folder;
  struct Row {
    const char* label;
    fs::path file;
    bool opensOutline;
    bool opensPicture;
    std::optional<ProfileFormat> format;
    std::string expectedError;  // empty: no error
  };
  const std::int64_t outlineLimit = ImportLimits::maximumFileSize;
  const std::int64_t pictureLimit = InkImage::maximumFileSize;
  const std::vector<Row> rows = {
      {"capital extension", folder.write("x.SVG", "<svg/>"), true, false, ProfileFormat::svg, ""},
      {"DXF", folder.write("plan.dxf", "0\nEOF\n"), true, false, ProfileFormat::dxf, ""},
      {"outline at the limit", folder.sparse("limite.svg", outlineLimit), true, false, ProfileFormat::svg, ""},
      {"outline one byte over", folder.sparse("trop.svg", outlineLimit + 1), false, false, std::nullopt,
       ProfileImportError::fileTooLarge(outlineLimit + 1).errorDescription()},
      {"outline that does not parse", folder.write("faux.dxf", "refuse"), false, false, std::nullopt,
       ProfileImportError::malformed(std::nullopt).errorDescription()},
      {"picture", folder.write("photo.JPG", "jpeg"), false, true, std::nullopt, ""},
      {"picture at the limit", folder.sparse("limite.png", pictureLimit), false, true, std::nullopt, ""},
      {"picture one byte over", folder.sparse("trop.jpeg", pictureLimit + 1), false, false, std::nullopt,
       ProfileImportError::imageTooLarge(pictureLimit + 1).errorDescription()},
      {"missing outline", folder.path("absent.svg"), false, false, std::nullopt,
       "Impossible de lire ce fichier : il est introuvable."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Window window(fakeCatalogue());
    MainViewModel& model = *window.model;
    model.setError(AppError::notFound());
    ASSERT_TRUE(finished(model.importFile(row.file)));
    if (row.expectedError.empty()) {
      EXPECT_FALSE(model.error()) << errorText(model);
    } else {
      EXPECT_TRUE(errorText(model).starts_with(row.expectedError)) << errorText(model);
    }
    EXPECT_EQ(model.outlineImport() != nullptr, row.opensOutline);
    EXPECT_EQ(model.imageOutline() != nullptr, row.opensPicture);
    const auto* sheet =
        dynamic_cast<const RecordedSheet*>(row.opensOutline ? model.outlineImport().get() : model.imageOutline().get());
    if (!sheet) continue;
    EXPECT_EQ(sheet->title.toStdString(), row.file.stem().string());
    EXPECT_EQ(sheet->data.size(), static_cast<qsizetype>(fs::file_size(row.file)));
    EXPECT_EQ(sheet->format, row.format);
  }
}

TEST(MainViewModelImportsTests, APipeNamedLikeAnOutlineIsRefusedAtOnce) {
  Folder folder;
  const fs::path pipe = folder.path("x.svg");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Window window(fakeCatalogue());
  // No writer ever opens the pipe: reading it would wait forever.
  ASSERT_TRUE(finished(window.model->importFile(pipe)));
  EXPECT_EQ(errorText(*window.model), "Impossible de lire ce fichier : ce n’est pas un fichier ordinaire.");
  EXPECT_FALSE(window.model->outlineImport());
}

TEST(MainViewModelImportsTests, AnImportedRecipeClosesTheSheetsAndBecomesANewProject) {
  Folder folder;
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Block>());
  ASSERT_TRUE(finished(model.save()));
  const auto attached = model.project();
  model.conversation()->appendUserMessage("Plus haut", AssistantEngine::onDevice);
  ASSERT_TRUE(finished(model.importFile(folder.write("plan.svg", "<svg/>"))));
  ASSERT_TRUE(finished(model.importFile(folder.write("photo.png", "png"))));

  ASSERT_TRUE(finished(model.openImportedRecipe(plate("Contour"))));
  EXPECT_FALSE(model.outlineImport());
  EXPECT_FALSE(model.imageOutline());
  EXPECT_TRUE(model.conversation()->messages().empty());
  ASSERT_TRUE(model.project());
  EXPECT_NE(model.project(), attached);
  EXPECT_EQ(model.project()->templateID(), QString("recipe"));
  EXPECT_EQ(attached->templateID(), QString("test.block"));
}

TEST(MainViewModelImportsTests, MeasuredDesignsOpenAsBinsOrSavedRecipes) {
  Window window(fakeCatalogue());
  MainViewModel& model = *window.model;
  model.openTemplate(zelto::descriptor<fakes::Block>());
  ASSERT_TRUE(finished(model.save()));
  model.setError(AppError::notFound());

  const std::optional<TemplateDescriptor> bin = TemplateRegistry::descriptor(TemplateID("gridfinity.bin"));
  ASSERT_TRUE(bin);
  ASSERT_TRUE(finished(model.openMeasuredDesign(MeasuredDesign::gridfinity(bin->schema().defaults()))));
  EXPECT_EQ(model.workspace()->templateDescriptor()->id(), bin->id());
  EXPECT_EQ(model.activeFamily(), bin->family());
  EXPECT_FALSE(model.project());
  EXPECT_EQ(window.repository->projects.size(), 1U);
  EXPECT_TRUE(model.error());  // measuring leaves the error alone

  ASSERT_TRUE(finished(model.openMeasuredDesign(MeasuredDesign::recipe(plate("Empreinte")))));
  EXPECT_EQ(model.workspace()->recipe(), plate("Empreinte"));
  ASSERT_TRUE(model.project());
  EXPECT_EQ(window.repository->projects.size(), 2U);
}

}  // namespace zelto::mainViewModelImportsTests
