#include "ZeltoIntelligence/Requests/RequestWords.hpp"

namespace zelto::requestWords {

using Words = std::vector<std::string_view>;

// "aucune" joins "aucun": markers are whole words here, and the feminine is as common.
const Words& keywordNegations() {
  static const Words words{"sans", "without", "no", "pas de", "aucun", "aucune"};
  return words;
}

const Words& openBottomPhrases() {
  static const Words words{"fond ouvert", "open bottom"};
  return words;
}

const Words& dividerWords() {
  static const Words words{"séparateur", "separateur", "séparation", "cloison",   "divider", "separator", "divisori",
                           "divisor",    "trennwand",  "trennwände", "trennsteg", "仕切り",  "隔板"};
  return words;
}

const Words& compartmentWords() {
  static const Words words{"compartiment", "compartment", "scomparti", "compartimento",
                           "fächer",       "区画",        "隔间",      "格子"};
  return words;
}

const Words& compartmentNegations() {
  static const Words words{"sans", "without", "no", "pas de", "aucun", "aucune", "ohne", "senza", "sin"};
  return words;
}

const Words& hollowWords() {
  static const Words words{"creux", "creuse", "évidé", "hollow", "wall", "paroi",
                           "cavo",  "hueco",  "hohl",  "中空",   "空心"};
  return words;
}

const Words& brickGateWords() {
  static const Words words{"brique",     "brick",    "lego",    "tenons",   " studs", "studded", "mattoncin",
                           "bottoncin",  "ladrillo", "tetones", "baustein", "noppen", "レゴ",    "ブロック玩具",
                           "ブロック型", "ポッチ",   "乐高",    "积木",     "凸点"};
  return words;
}

const Words& brickPencilCupWords() {
  static const Words words{"crayon", "pencil", " pen ", "pen holder", "pen cup", "stylo",
                           "penne",  "lápic",  "lapic", "stift",      "ペン",    "笔"};
  return words;
}

const Words& brickBookendWords() {
  static const Words words{"serre-livre", "bookend",      "book end", "fermalibri", "sujetalibros",
                           "buchstütze",  "ブックエンド", "本立て",   "书立",       "书挡"};
  return words;
}

const Words& brickBoxWords() {
  static const Words words{"boîte", "boite",        " box",      "rangement", "storage", "scatola", "contenitore",
                           "caja",  "aufbewahrung", "schachtel", "ボックス",  "箱",      "收纳",    "盒"};
  return words;
}

const Words& labelTabPhrases() {
  static const Words words{"porte-étiquette", "label tab", "label holder"};
  return words;
}

const Words& labelWords() {
  static const Words words{"étiquette", " label", "etichetta", "etiqueta", "etikett", "ラベル", "标签"};
  return words;
}

const Words& binWords() {
  static const Words words{"bac", " bin", "contenitore", "behälter", "收纳盒", " box", "cubeta"};
  return words;
}

const Words& featureWords() {
  static const Words words{"trou",      "hole",   "percé",   "drill",  "grav",    "engrav",   "texte",
                           " text",     "lettre", "letter",  "on top", "topped",  "surmonté", "sur le dessus",
                           "au-dessus", "foro",   "agujero", "loch",   "bohrung", "穴",       "孔",
                           "刻"};
  return words;
}

const Words& accessoryWords() {
  static const Words words{"porte-clé", "porte-clef",  "keychain", "key ring",          "keyring",      "poignée",
                           "handle",    "portachiavi", "llavero",  "schlüsselanhänger", "キーホルダー", "钥匙扣"};
  return words;
}

}  // namespace zelto::requestWords
