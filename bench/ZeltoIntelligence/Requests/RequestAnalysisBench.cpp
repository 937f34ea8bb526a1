// Reading a request and recognising its template, as the assistant does before asking any model.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {
namespace {

// Fifty requests in the seven languages of the assistant, as users type them.
const std::vector<std::string>& corpus() {
  static const std::vector<std::string> requests{
      "Boîte 120 x 80 x 40 mm avec aimant, vis M3",
      "bac gridfinity 3 x 2 x 6 avec 3 cloisons et étiquette",
      "plaque de base gridfinity 4 par 3",
      "un engrenage de 20 dents, module 1,5, diamètre 32 mm",
      "pot à crayons en brique",
      "cylindre creux de 40 mm de diamètre, hauteur 60 mm",
      "rondelle M4 épaisseur 2 mm",
      "boîte à charnière avec couvercle et fermoir",
      "poignée de tiroir de 96 mm d'entraxe",
      "cube de 20 mm avec un trou de 5 mm",
      "porte-clé avec mon prénom gravé",
      "support de téléphone incliné à 60°",
      "entretoise de 12,5 mm pour vis m3",
      "sans compartiments, couvercle coulissant, fond ouvert",
      "plateau à piles pour 8 piles AA",
      "A 3 by 2 gridfinity bin with a scoop and magnets",
      "Spur gear with 32 teeth, module 1",
      "Hollow cylinder 50 mm wide, 2 inches tall",
      "brick box 4 x 2 without studs on top",
      "Cable clip for a 6 mm cable, screw-on",
      "Phone stand for a 9 mm thick phone",
      "Wall hook that holds a 25 mm rod",
      "Drawer cabinet with 3 drawers, just the drawer",
      "funnel 80 mm across, 10 mm outlet",
      "furniture riser 40 mm high for a 50 mm leg",
      "Hexagon prism 30 mm across, 10 mm thick",
      "a washer with a 4.3 mm hole and 12 mm outer diameter",
      "Scatola con coperchio 100 x 60 x 30 mm",
      "Ingranaggio con 24 denti",
      "Portapenne a mattoncino",
      "Gancio per asciugamani",
      "Cilindro cavo diametro 30",
      "Vassoio con 6 scomparti",
      "Caja con tapa de 80 x 80 x 40 mm",
      "Engranaje de 18 dientes, módulo 2",
      "Soporte para teléfono",
      "Arandela M5",
      "Portalápices de ladrillo",
      "Bandeja sin compartimentos",
      "Zahnrad mit 30 Zähnen",
      "Box mit Deckel 120 x 80 x 50 mm",
      "Kabelhalter für 5 mm Kabel",
      "Möbelfuß 30 mm hoch",
      "Sortierbox mit 4 Fächer ohne Deckel",
      "ギア 20歯",
      "蓋付きの箱 100 x 50 x 30 mm",
      "ケーブルクリップ 6 mm",
      "齿轮 24齿 模数 1",
      "带盖收纳盒 100 x 60 x 40 mm",
      "手机支架",
  };
  return requests;
}

void BM_AnalyseAndRecognise(benchmark::State& state) {
  const std::vector<TemplateDescriptor>& catalogue = TemplateRegistry::all();
  for (auto _ : state) {
    for (const std::string& request : corpus()) {
      const RequestAnalysis analysis(request);
      benchmark::DoNotOptimize(analysis.hintText());
      benchmark::DoNotOptimize(analysis.recognizedTemplate(catalogue));
      benchmark::DoNotOptimize(analysis.asksOffCatalogue());
    }
  }
  // Time per request: the corpus time divided by its size.
  state.counters["perRequest"] =
      benchmark::Counter(static_cast<double>(corpus().size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnalyseAndRecognise)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A pasted wall of digits: the searches that backtrack stop at their step limit.
void BM_WallOfDigits(benchmark::State& state) {
  const std::string request(100000, '7');
  const std::vector<TemplateDescriptor>& catalogue = TemplateRegistry::all();
  for (auto _ : state) {
    const RequestAnalysis analysis(request);
    benchmark::DoNotOptimize(analysis.recognizedTemplate(catalogue));
    benchmark::DoNotOptimize(analysis.asksOffCatalogue());
  }
}
BENCHMARK(BM_WallOfDigits)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same request imposed on every catalogue template, as the template path would for one.
void BM_WallOfDigitsImposed(benchmark::State& state) {
  const RequestAnalysis analysis(std::string(100000, '7') + " ×2");
  for (auto _ : state) {
    for (const TemplateDescriptor& descriptor : TemplateRegistry::all()) {
      benchmark::DoNotOptimize(analysis.imposedValues(descriptor));
    }
  }
}
BENCHMARK(BM_WallOfDigitsImposed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zelto
