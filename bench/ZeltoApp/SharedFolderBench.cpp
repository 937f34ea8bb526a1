#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "ZeltoApp/Core/SharedFolderPublishing.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"

// Publishing the open part runs on the main thread at every change of the part, and opening a
// document with a photo's grey grid reads it whole: both must stay well under a frame.
namespace zelto::sharedFolderBench {

const auto created = std::chrono::system_clock::time_point(std::chrono::seconds(1'780'000'000));

std::filesystem::path scratchFolder() {
  const auto folder = std::filesystem::temp_directory_path() / "zelto-shared-folder-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

ZeltoDocument templateDocument() {
  return ZeltoDocument("Bac", ZeltoDocument::TemplateDesign{"storage.gridfinityBin", {}}, PrintProfile::standard(),
                       {{ZeltoDocument::Message::Role::user, "Un bac"}}, std::vector<std::uint8_t>(4096, 7),
                       std::nullopt, "Zelto 1.0", created);
}

ZeltoDocument recipeDocument() {
  Recipe recipe{"Plaque", {RecipeStep{.operation = RecipeOperation::box, .width = 40, .depth = 20, .height = 3}}};
  for (int step = 1; step < 200; ++step) {
    recipe.steps.push_back(RecipeStep{.operation = RecipeOperation::translate, .inputs = {step - 1}, .x = 1});
  }
  return ZeltoDocument("Plaque", recipe, PrintProfile::standard(), {}, std::nullopt, std::nullopt, "Zelto 1.0",
                       created);
}

void publish(benchmark::State& state, const ZeltoDocument& document) {
  const SharedFolder folder(scratchFolder());
  for (auto _ : state) {
    sharedFolderPublishOpenPart(document, true, folder);
  }
}

void BM_PublishTemplatePart(benchmark::State& state) { publish(state, templateDocument()); }
void BM_Publish200StepRecipe(benchmark::State& state) { publish(state, recipeDocument()); }

void BM_ReadDocumentWithImage(benchmark::State& state) {
  ZeltoDocument document = templateDocument();
  document.image = LuminanceGrid(512, 512, std::vector<std::uint8_t>(512 * 512, 128));
  const auto path = scratchFolder() / "image.zelto";
  ZeltoFile{document}.write(path);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZeltoFile::read(path));
  }
}

BENCHMARK(BM_PublishTemplatePart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Publish200StepRecipe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDocumentWithImage)->Unit(benchmark::kMillisecond);

}  // namespace zelto::sharedFolderBench
