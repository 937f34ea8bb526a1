// create_part of the box and the Gridfinity bin with their defaults and a 3MF beside the document,
// into a real folder: the whole call through the server, and each of its stages on its own.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Support/BenchInbox.hpp"
#include "ZeltoExport/Meshes/ThreeMFWriter.hpp"
#include "ZeltoMCP/Protocol/MCPServer.hpp"
#include "ZeltoMCP/Sharing/InboxFiles.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace {

using namespace zelto;

using bench::clearInbox;

const ZeltoToolbox& toolbox() {
  static const auto instance = std::make_shared<const ZeltoToolbox>(bench::inboxToolbox(TemplateRegistry::all()));
  return *instance;
}

TemplateDescriptor templateNamed(const std::string& id) { return *TemplateRegistry::descriptor(TemplateID(id)); }

std::string request(const std::string& id) {
  return R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"create_part","arguments":{"template_id":")" +
         id + R"(","parameters":{},"export":"3mf","open_in_zelto":false}}})";
}

void wholeCall(benchmark::State& state, const std::string& id) {
  static const MCPServer server(std::shared_ptr<const ZeltoToolbox>(&toolbox(), [](const ZeltoToolbox*) {}), "bench");
  const std::string line = request(id);
  clearInbox();
  for (auto _ : state) {
    benchmark::DoNotOptimize(server.handle(line));
    state.PauseTiming();
    clearInbox();
    state.ResumeTiming();
  }
  clearInbox();
}

void validateAndBuild(benchmark::State& state, const std::string& id) {
  const TemplateDescriptor descriptor = templateNamed(id);
  const ParameterValues values = descriptor.schema().defaults();
  for (auto _ : state) {
    benchmark::DoNotOptimize(descriptor.validate(values, PrintProfile::standard()));
    benchmark::DoNotOptimize(descriptor.build(values, PrintProfile::standard()));
  }
}

// A fresh solid's first mesh: the kernel evaluates chained operations only when asked.
void buildAndMesh(benchmark::State& state, const std::string& id) {
  const TemplateDescriptor descriptor = templateNamed(id);
  const ParameterValues values = descriptor.schema().defaults();
  for (auto _ : state) {
    benchmark::DoNotOptimize(descriptor.build(values, PrintProfile::standard()).toMesh());
  }
}

// The mesh of a solid already evaluated.
void mesh(benchmark::State& state, const std::string& id) {
  const TemplateDescriptor descriptor = templateNamed(id);
  const Solid solid = descriptor.build(descriptor.schema().defaults(), PrintProfile::standard());
  for (auto _ : state) {
    benchmark::DoNotOptimize(solid.toMesh());
  }
}

// The summary's volume and extents, and the title.
void measures(benchmark::State& state, const std::string& id) {
  const TemplateDescriptor descriptor = templateNamed(id);
  const ParameterValues values = descriptor.schema().defaults();
  const Solid solid = descriptor.build(values, PrintProfile::standard());
  for (auto _ : state) {
    benchmark::DoNotOptimize(solid.volume());
    benchmark::DoNotOptimize(solid.boundingBox());
    benchmark::DoNotOptimize(descriptor.shortDescription(values).string());
  }
}

void printCheck(benchmark::State& state, const std::string& id) {
  const TemplateDescriptor descriptor = templateNamed(id);
  const Mesh mesh = descriptor.build(descriptor.schema().defaults(), PrintProfile::standard()).toMesh();
  for (auto _ : state) {
    benchmark::DoNotOptimize(PrintCheck::analyze(mesh, PrintProfile::standard(), PrintCheckThresholds::standard(),
                                                 SlicingAssumptions::standard()));
  }
}

// Encoding the document and the package and placing both files.
void files(benchmark::State& state, const std::string& id) {
  const TemplateDescriptor descriptor = templateNamed(id);
  const ParameterValues values = descriptor.schema().defaults();
  const Mesh mesh = descriptor.build(values, PrintProfile::standard()).toMesh();
  const ZeltoDocument document("Bench", ZeltoDocument::TemplateDesign{id, descriptor.schema().literals(values)},
                               PrintProfile::standard(), {}, std::nullopt, std::nullopt, "Zelto bench",
                               std::chrono::system_clock::now());
  const ThreeMFMetadata metadata{"Bench", "Zelto", std::nullopt, std::chrono::system_clock::now(), "Zelto bench", {}};
  clearInbox();
  for (auto _ : state) {
    InboxFiles placed(bench::inbox(), "Bench", ".zelto", ".3mf");
    placed.placeDocument(document.data());
    benchmark::DoNotOptimize(
        placed.placeMesh(ThreeMFWriter::data({ThreeMFObject{"Bench", mesh}}, metadata, LengthUnit::millimeters)));
    state.PauseTiming();
    clearInbox();
    state.ResumeTiming();
  }
}

// The reply's JSON text.
void replyText(benchmark::State& state, const std::string& id) {
  clearInbox();
  const ToolResult result = toolbox().call(
      "create_part", JSON::Object{{"template_id", id}, {"parameters", JSON::Object{}}, {"open_in_zelto", false}});
  clearInbox();
  for (auto _ : state) {
    benchmark::DoNotOptimize(result.json().jsonString());
  }
}

}  // namespace

BENCHMARK_CAPTURE(wholeCall, box, std::string("shape.box"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeCall, gridfinityBin, std::string("gridfinity.bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(validateAndBuild, box, std::string("shape.box"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(validateAndBuild, gridfinityBin, std::string("gridfinity.bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildAndMesh, box, std::string("shape.box"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildAndMesh, gridfinityBin, std::string("gridfinity.bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mesh, box, std::string("shape.box"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mesh, gridfinityBin, std::string("gridfinity.bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(measures, box, std::string("shape.box"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(measures, gridfinityBin, std::string("gridfinity.bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printCheck, box, std::string("shape.box"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printCheck, gridfinityBin, std::string("gridfinity.bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(files, box, std::string("shape.box"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(files, gridfinityBin, std::string("gridfinity.bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replyText, box, std::string("shape.box"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replyText, gridfinityBin, std::string("gridfinity.bin"))->Unit(benchmark::kMillisecond);
