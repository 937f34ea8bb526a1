#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"
#include "ZeltoPrintCheck/PrintCheckThresholds.hpp"
#include "ZeltoPrintCheck/SlicingAssumptions.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto::generationBench {

Design templateDesign(const char* id, std::initializer_list<std::pair<const char*, ParameterValue>> values) {
  const TemplateDescriptor descriptor = *TemplateRegistry::descriptor(TemplateID(id));
  ParameterValues chosen = descriptor.schema().completed({});
  for (const auto& [key, value] : values) chosen.set(key, value);
  return Design::makeTemplate(descriptor, chosen);
}

// Three drilled blocks set apart and joined, then drilled again: 20 steps, 10 levels deep.
Recipe twentyStepRecipe() {
  using Op = RecipeOperation;
  const auto box = [](double width, double depth, double height) {
    return RecipeStep{.operation = Op::box, .width = width, .depth = depth, .height = height};
  };
  const auto hole = [](std::int64_t input, double x, double y) {
    return RecipeStep{.operation = Op::hole, .inputs = {input}, .radius = 2, .x = x, .y = y};
  };
  const auto moved = [](std::int64_t input, double x) {
    return RecipeStep{.operation = Op::translate, .inputs = {input}, .x = x, .y = 0, .z = 0};
  };
  return Recipe{"Trois blocs percés",
                {box(120, 60, 6),
                 hole(0, -50, 15),
                 hole(1, -30, 15),
                 hole(2, -10, 15),
                 hole(3, 10, 15),
                 hole(4, 30, 15),
                 box(40, 40, 10),
                 hole(6, -10, 0),
                 hole(7, 0, 0),
                 hole(8, 10, 0),
                 moved(9, 100),
                 box(30, 30, 20),
                 hole(11, -8, 0),
                 hole(12, 0, 0),
                 hole(13, 8, 0),
                 moved(14, -100),
                 RecipeStep{.operation = Op::union_, .inputs = {5, 10, 15}},
                 hole(16, 100, 10),
                 hole(17, -100, 5),
                 hole(18, 0, -15)}};
}

Design design(int which) {
  switch (which) {
    case 0:
      return templateDesign("shape.box", {});
    case 1:
      return templateDesign("gridfinity.bin",
                            {{"unitsX", ParameterValue::integer(3)}, {"unitsY", ParameterValue::integer(3)}});
    case 2:
      return templateDesign("mech.gear", {{"teeth", ParameterValue::integer(40)}});
    default:
      return Design::makeRecipe(twentyStepRecipe());
  }
}

const char* designName(int which) {
  const char* names[] = {"shape.box", "gridfinity.bin 3x3", "gear 40 teeth", "recipe 20 steps"};
  return names[which];
}

// The whole generation, through the thread pool and back.
void generate(benchmark::State& state) {
  const GenerationRequest request{design(static_cast<int>(state.range(0))), PrintProfile::standard(),
                                  state.range(1) != 0};
  const TemplateModelGenerator generator;
  for (auto _ : state) {
    QFuture<GeneratedModel> future = generator.generate(request);
    try {
      benchmark::DoNotOptimize(future.result().triangleCount);
    } catch (const GenerationError& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
  state.SetLabel(std::string(designName(static_cast<int>(state.range(0)))) + (state.range(1) ? " sectioned" : ""));
}
BENCHMARK(generate)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the generator cannot avoid: build, mesh and print check, on the calling thread. The
// generator's own cost is the difference with `generate` above.
void buildMeshAndCheck(benchmark::State& state) {
  const Design chosen = design(static_cast<int>(state.range(0)));
  const PrintProfile& profile = PrintProfile::standard();
  for (auto _ : state) {
    const Solid solid = chosen.recipe()
                            ? RecipeInterpreter::build(*chosen.recipe())
                            : chosen.templateDesign()->descriptor.build(chosen.templateDesign()->values, profile);
    const Mesh mesh = solid.toMesh();
    const PrintReport report =
        PrintCheck::analyze(mesh, profile, PrintCheckThresholds::standard(), SlicingAssumptions::standard());
    benchmark::DoNotOptimize(report.findings.size());
  }
  state.SetLabel(designName(static_cast<int>(state.range(0))));
}
BENCHMARK(buildMeshAndCheck)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 16 ms timer on the main thread keeps firing while generations run on the pool for 2 s: the
// largest gap between two ticks is reported.
void mainThreadStaysResponsive(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "GenerationBench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  const GenerationRequest request{design(1), PrintProfile::standard(), true};
  const TemplateModelGenerator generator;
  double worstGap = 0;
  for (auto _ : state) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 worst = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      worst = std::max(worst, now - lastTick);
      lastTick = now;
    });
    ticker.start(16);
    int running = 0;
    std::function<void()> startOne = [&] {
      ++running;
      generator.generate(request).then(&loop, [&](const QFuture<GeneratedModel>&) {
        --running;
        if (clock.elapsed() < 2000) {
          startOne();
        } else if (running == 0) {
          loop.quit();
        }
      });
    };
    if (state.range(0) != 0) {
      // One generation after another, as a window regenerating while the user keeps typing.
      startOne();
    } else {
      // The same timer alone: what the machine's scheduling gives without any generation.
      QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    }
    loop.exec();
    ticker.stop();
    worstGap = std::max(worstGap, static_cast<double>(worst) / 1e6);
  }
  state.counters["worstGapMs"] = worstGap;
}
BENCHMARK(mainThreadStaysResponsive)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace zelto::generationBench
