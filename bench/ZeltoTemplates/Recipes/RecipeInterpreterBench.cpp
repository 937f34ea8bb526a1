// Recipes: validating a full 32-step recipe, building a drilled and engraved plate and an imported
// outline of many holes (base, cutters and differences).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace {

using namespace zelto;
using Op = RecipeOperation;

RecipeStep box() { return RecipeStep{.operation = Op::box, .width = 40, .depth = 20, .height = 5}; }

Recipe fullRecipe() {
  Recipe recipe{"Boîtes", {box()}};
  for (int group = 0; group < 6; ++group) {
    const auto previous = static_cast<std::int64_t>(recipe.steps.size() - 1);
    for (int i = 0; i < 4; ++i) recipe.steps.push_back(box());
    recipe.steps.push_back(RecipeStep{.operation = Op::union_,
                                      .inputs = {previous, previous + 1, previous + 2, previous + 3, previous + 4}});
  }
  RecipeStep label{.operation = Op::engrave, .inputs = {30}, .height = 6};
  label.text = "Étiquette n° 42 — côté gauche";
  recipe.steps.push_back(label);
  return recipe;
}

void validateThirtyTwoSteps(benchmark::State& state) {
  const Recipe recipe = fullRecipe();
  for (auto _ : state) {
    RecipeInterpreter::validate(recipe);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(validateThirtyTwoSteps)->Unit(benchmark::kMicrosecond);

void drilledEngravedPlate(benchmark::State& state) {
  RecipeStep label{.operation = Op::engrave, .inputs = {1}, .height = 6};
  label.text = "ZELTO";
  const Recipe recipe{"Plaque",
                      {RecipeStep{.operation = Op::box, .width = 80, .depth = 30, .height = 4},
                       RecipeStep{.operation = Op::hole, .inputs = {0}, .radius = 2, .x = -32}, label}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecipeInterpreter::build(recipe).volume());
  }
}
BENCHMARK(drilledEngravedPlate)->Unit(benchmark::kMillisecond);

void outlineWithManyHoles(benchmark::State& state) {
  std::vector<Profile2D::Contour> contours{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
  for (int i = 0; i < 40; ++i) {
    const double x = 3.0 + (i % 8) * 12.0;
    const double y = 3.0 + (i / 8) * 12.0;
    contours.push_back({{x, y}, {x, y + 6}, {x + 6, y + 6}, {x + 6, y}});
  }
  const Recipe recipe = Recipe::extrusion("Grille", Profile2D(contours), 3.0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecipeInterpreter::build(recipe).volume());
  }
}
BENCHMARK(outlineWithManyHoles)->Unit(benchmark::kMillisecond);

}  // namespace
