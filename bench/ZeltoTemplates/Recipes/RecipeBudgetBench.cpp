// Recipes that ask for much work: each must be refused before any solid is made, or build within
// seconds. Times the whole run, validation included; `refused` says which way it went and `triangles`
// what was built.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace {

using namespace zelto;
using Op = RecipeOperation;

RecipeStep linearPattern(std::int64_t input, std::int64_t count, double x, double y) {
  return RecipeStep{.operation = Op::linearPattern, .inputs = {input}, .x = x, .y = y, .count = count};
}

Profile2D eightRings() {
  std::vector<Profile2D::Contour> contours;
  for (int ring = 0; ring < 8; ++ring) {
    Profile2D::Contour contour;
    for (int i = 0; i < 256; ++i) {
      const double angle = 2.0 * 3.141592653589793 * i / 256.0;
      contour.push_back({30.0 + ring * 35.0 + 15.0 * std::cos(angle), 15.0 * std::sin(angle)});
    }
    contours.push_back(contour);
  }
  return Profile2D(contours);
}

Recipe cylinderGrid(double spacing) {
  return Recipe{"Grille",
                {RecipeStep{.operation = Op::cylinder, .height = 5, .radius = 5}, linearPattern(0, 50, spacing, 0),
                 linearPattern(1, 50, 0, spacing)}};
}

Recipe sphereRow() {
  return Recipe{"Sphères", {RecipeStep{.operation = Op::sphere, .radius = 300}, linearPattern(0, 13, 1, 0)}};
}

Recipe tubeRing() {
  return Recipe{"Tubes",
                {RecipeStep{.operation = Op::tube, .height = 300, .radius = 300, .innerRadius = 299.9},
                 RecipeStep{.operation = Op::circularPattern, .inputs = {0}, .count = 13}}};
}

Recipe drilledRevolution(bool filleted) {
  Recipe recipe{"Tores",
                {RecipeStep{.operation = Op::revolve, .angle = 360, .profile = eightRings()},
                 RecipeStep{.operation = Op::hole, .inputs = {0}, .radius = 50}}};
  if (filleted) recipe.steps.push_back(RecipeStep{.operation = Op::fillet, .inputs = {1}, .radius = 1});
  return recipe;
}

Recipe shelledSphere() {
  return Recipe{"Coque",
                {RecipeStep{.operation = Op::sphere, .radius = 300},
                 RecipeStep{.operation = Op::shell, .inputs = {0}, .thickness = 0.1}}};
}

void run(benchmark::State& state, const Recipe& recipe) {
  bool refused = false;
  std::int64_t triangles = 0;
  for (auto _ : state) {
    try {
      triangles = RecipeInterpreter::build(recipe).triangleCount();
    } catch (const RecipeError&) {
      refused = true;
    }
  }
  state.counters["refused"] = refused ? 1.0 : 0.0;
  state.counters["triangles"] = static_cast<double>(triangles);
}

BENCHMARK_CAPTURE(run, cylinderGridAtThreeTenths, cylinderGrid(0.3))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, cylinderGridAtEleven, cylinderGrid(11))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, sphereRow, sphereRow())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, tubeRing, tubeRing())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, drilledRevolution, drilledRevolution(false))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, filletedRevolution, drilledRevolution(true))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, shelledSphere, shelledSphere())->Unit(benchmark::kMillisecond)->Iterations(1);

Recipe drilledSphere() {
  return Recipe{"Sphère percée",
                {RecipeStep{.operation = Op::sphere, .radius = 300},
                 RecipeStep{.operation = Op::hole, .inputs = {0}, .radius = 50}}};
}

Recipe snowman() {
  return Recipe{"Bonhomme",
                {RecipeStep{.operation = Op::sphere, .radius = 100}, RecipeStep{.operation = Op::sphere, .radius = 100},
                 RecipeStep{.operation = Op::translate, .inputs = {1}, .z = 150},
                 RecipeStep{.operation = Op::union_, .inputs = {0, 2}}}};
}

Recipe cylinderRow(std::int64_t count) {
  return Recipe{"Rangée",
                {RecipeStep{.operation = Op::cylinder, .height = 5, .radius = 5}, linearPattern(0, count, 3, 0)}};
}

// The largest revolution the field limits allow, 8 contours of 256 points reaching 290 mm from the
// axis, stays within the budget on its own.
BENCHMARK_CAPTURE(run, largestRevolution,
                  (Recipe{"Tores", {RecipeStep{.operation = Op::revolve, .angle = 360, .profile = eightRings()}}}))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(run, drilledSphere, drilledSphere())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, snowman, snowman())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, fourOverlappingCylinders, cylinderRow(4))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(run, fiveOverlappingCylinders, cylinderRow(5))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
