// Replies of the tool server to the requests a client sends most: a ping, the tool list, and the
// description of the template with the largest form among those measured; and the longest line a
// client may send, a million tiny values, as a ping and as a recipe, with the peak memory of the
// process (run each of those alone for a peak of its own).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/BenchInbox.hpp"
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

// A JSON array of a million numbers of fifteen characters: with the request around it, a line just
// under the server's limit of 16 MiB.
std::string millionTinyValues() {
  std::string values = "[";
  values.reserve(16'000'002);
  for (int index = 0; index < 1'000'000; ++index) {
    values += index == 0 ? "0.1234567890123" : ",0.1234567890123";
  }
  return values + "]";
}

// Resident memory in megabytes: now, from /proc, and the peak of the process so far.
double residentMegabytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(file);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

double peakResidentMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;  // kibibytes
}

void longLine(benchmark::State& state, const zelto::MCPServer& server, const std::string& line) {
  if (line.size() > zelto::MCPServer::maximumLineLength) {
    state.SkipWithError("the line is over the limit");
    return;
  }
  state.counters["line_MB"] = static_cast<double>(line.size()) / 1e6;
  state.counters["rss_before_MB"] = residentMegabytes();
  std::string answer;
  for (auto _ : state) {
    answer = server.handle(line).value_or("");
    benchmark::DoNotOptimize(answer);
  }
  state.counters["peak_rss_MB"] = peakResidentMegabytes();
  state.SetLabel(answer.substr(0, 60));
}

void pingOfAMillionTinyValues(benchmark::State& state) {
  longLine(state, server(),
           R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"values":)" + millionTinyValues() + "}}");
}
BENCHMARK(pingOfAMillionTinyValues)->Unit(benchmark::kMillisecond);

// The most values a line may hold: zeros, two bytes each.
void pingOfEightMillionZeros(benchmark::State& state) {
  const std::string head = R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"values":[0)";
  std::string line = head;
  line.reserve(zelto::MCPServer::maximumLineLength);
  while (line.size() + 2 + 4 <= zelto::MCPServer::maximumLineLength) {
    line += ",0";
  }
  longLine(state, server(), line + "]}}");
}
BENCHMARK(pingOfEightMillionZeros)->Unit(benchmark::kMillisecond);

// The values ride in a member of a step that the recipe's reader ignores.
void recipeOfAMillionTinyValues(benchmark::State& state) {
  static const zelto::MCPServer recipeServer(
      std::make_shared<const zelto::ZeltoToolbox>(zelto::bench::inboxToolbox({})), "bench");
  longLine(state, recipeServer,
           R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"create_recipe","arguments":)"
           R"({"open_in_zelto":false,"recipe":{"title":"Plain box","steps":[{"operation":"box","width":20,)"
           R"("depth":20,"height":5,"note":)" +
               millionTinyValues() + "}]}}}}");
  zelto::bench::clearInbox();
}
BENCHMARK(recipeOfAMillionTinyValues)->Unit(benchmark::kMillisecond);

}  // namespace
