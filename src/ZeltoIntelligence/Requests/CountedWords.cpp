#include "ZeltoIntelligence/Requests/CountedWords.hpp"

namespace zelto {

const std::vector<CountedWord>& countedWords() {
  static const std::vector<CountedWord> rows{
      {"teeth", {"dents", "teeth", "denti", "dientes", "zähne", "zähnen", "歯", "齿"}},
      {"spokes", {"rayons", "spokes", "raggi", "radios", "speichen"}},
      {"drawers", {"tiroirs", "drawers", "cassetti", "cajones", "schubladen", "段", "个抽屉"}},
      {"drainHoles", {"trous", "holes", "fori", "agujeros", "löcher"}},
      {"knuckles", {"nœuds", "noeuds", "knuckles"}},
      {"bosses", {"bossages", "bosses", "inserts"}},
      {"cables", {"câbles", "cables", "cavi", "kabel"}},
  };
  return rows;
}

}  // namespace zelto
