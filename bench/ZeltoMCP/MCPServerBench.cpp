// Replies of the tool server to the requests a client sends most: a ping, the tool list, and the
// description of the template with the largest form among those measured.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoMCP/Protocol/MCPServer.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Fixings/PerforatedPlate.hpp"
#include "ZeltoTemplates/Storage/CompartmentBox.hpp"
#include "ZeltoTemplates/Storage/DrawerCabinet.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"
#include "ZeltoTemplates/Storage/HingedBox.hpp"
#include "ZeltoTemplates/Storage/LidBox.hpp"

namespace {

using zelto::TemplateDescriptor;

// The templates with the largest forms.
std::vector<TemplateDescriptor> templates() {
  return {zelto::descriptor<zelto::GridfinityBin>(), zelto::descriptor<zelto::CompartmentBox>(),
          zelto::descriptor<zelto::LidBox>(),        zelto::descriptor<zelto::PerforatedPlate>(),
          zelto::descriptor<zelto::HingedBox>(),     zelto::descriptor<zelto::DrawerCabinet>()};
}

const zelto::MCPServer& server() {
  static const zelto::MCPServer instance(
      std::make_shared<const zelto::ZeltoToolbox>(zelto::ZeltoToolbox::Environment{}, templates()), "bench");
  return instance;
}

void reply(benchmark::State& state, const std::string& line) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::optional<std::string> answer = server().handle(line);
    bytes = answer ? answer->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void ping(benchmark::State& state) { reply(state, R"({"jsonrpc":"2.0","id":1,"method":"ping"})"); }
BENCHMARK(ping)->Unit(benchmark::kMicrosecond);

void toolsList(benchmark::State& state) { reply(state, R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})"); }
BENCHMARK(toolsList)->Unit(benchmark::kMicrosecond);

void describeLargestTemplate(benchmark::State& state) {
  const std::vector<TemplateDescriptor> all = templates();
  const TemplateDescriptor& largest = *std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.schema().fields.size() < b.schema().fields.size();
  });
  state.SetLabel(largest.id().rawValue + ", " + std::to_string(largest.schema().fields.size()) + " fields");
  reply(state, R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"describe_template",)"
               R"("arguments":{"template_id":")" +
                   largest.id().rawValue + R"("}}})");
}
BENCHMARK(describeLargestTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
