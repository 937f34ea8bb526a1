#include "ZeltoExport/Drawings/TitleBlock.hpp"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/DraftingStandard.hpp"
#include "ZeltoExport/Drawings/DrawingPrimitives.hpp"

namespace zelto::TechnicalDrawing {
namespace {

namespace Standard = DraftingStandard;

constexpr double left = 202;
constexpr double right = 287;
constexpr double bottom = 10;
constexpr double top = 200;
constexpr double labelX = left + 3;
constexpr double valueEnd = right - 3;
constexpr double bottomBlockTop = 62;
// Parameter rows stop this far above the bottom block.
constexpr double lowestParameterRow = bottomBlockTop + 6;
constexpr double rowHeight = 2.5;
constexpr double headingHeight = 3.5;
constexpr double rowPitch = 4.4;
constexpr double firstRowDrop = 5.5;
constexpr double headingDrop = 2;
constexpr double titleHeight = 5;
constexpr double smallTitleHeight = 3.5;
// A title too wide even when small is written on two lines, the first higher than a one-line title,
// and ends with an ellipsis when two lines do not hold it.
constexpr double titleLineBaselines[] = {57.3, 52.6};
constexpr int shownOtherParts = 4;
constexpr int shownHoles = 6;
// Between a row's label and its value.
constexpr double labelGap = 2;
// A label never takes so much of its row that its value has less than this.
constexpr double narrowestValue = 20;
// A value too wide for its row goes on at most this many lines, the last ending with an ellipsis.
constexpr int valueLines = 3;
constexpr std::string_view ellipsis = "…";

struct Row {
  std::string label;
  std::string value;
  bool boldValue = false;
};

// The text without its last code point.
std::string withoutLastCodePoint(std::string text) {
  while (!text.empty()) {
    const auto last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) {
      break;
    }
  }
  return text;
}

std::string trimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

// Breaks `text` at its spaces into lines no wider than `room`, at most `maximumLines` of them; a
// word wider than the room is cut, and text left over ends the last line with an ellipsis.
std::vector<std::string> fittedLines(DrawingCanvas& canvas, const std::string& text, bool bold, double height,
                                     double room, int maximumLines) {
  const auto fits = [&](const std::string& line) { return canvas.textWidth(line, bold, height) <= room; };
  // A unit stays with the number before it, a diameter or radius sign with the number after it.
  const auto gluedToPrevious = [](const std::string& word) { return word == "mm" || word == "cm³"; };
  const auto gluedToNext = [](const std::string& word) { return word == "Ø" || word == "R"; };
  std::vector<std::string> words;
  bool glueNext = false;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t space = std::min(text.find(' ', start), text.size());
    if (space > start) {
      const std::string word = text.substr(start, space - start);
      if (!words.empty() && (glueNext || gluedToPrevious(word))) {
        words.back() += " " + word;
      } else {
        words.push_back(word);
      }
      glueNext = gluedToNext(word);
    }
    start = space + 1;
  }
  std::vector<std::string> lines;
  std::string line;
  std::size_t next = 0;
  while (next < words.size() && static_cast<int>(lines.size()) < maximumLines) {
    const std::string longer = line.empty() ? words[next] : line + " " + words[next];
    if (fits(longer)) {
      line = longer;
      ++next;
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    } else {
      // A word wider than a whole line: as much of it as fits, the rest on the next line.
      std::string head = words[next];
      while (!head.empty() && !fits(head)) {
        head = withoutLastCodePoint(head);
      }
      if (head.empty()) {
        break;
      }
      lines.push_back(head);
      words[next].erase(0, head.size());
    }
  }
  if (!line.empty() && static_cast<int>(lines.size()) < maximumLines) {
    lines.push_back(line);
  }
  if (next < words.size() && !lines.empty()) {
    std::string& last = lines.back();
    while (!last.empty() && !fits(trimmedRight(last) + std::string(ellipsis))) {
      last = withoutLastCodePoint(last);
    }
    last = trimmedRight(last) + std::string(ellipsis);
  }
  return lines;
}

// One line of text no wider than `room`, ending with an ellipsis when it had to be shortened.
std::string fittedLine(DrawingCanvas& canvas, const std::string& text, bool bold, double height, double room) {
  if (canvas.textWidth(text, bold, height) <= room) {
    return text;
  }
  std::string shortened = text;
  while (!shortened.empty() && canvas.textWidth(trimmedRight(shortened) + std::string(ellipsis), bold, height) > room) {
    shortened = withoutLastCodePoint(shortened);
  }
  return trimmedRight(shortened) + std::string(ellipsis);
}

class Column {
 public:
  Column(DrawingCanvas& canvas) : canvas_(canvas) {}

  void heading(const std::string& text, double y) {
    canvas_.showText(fittedLine(canvas_, text, true, headingHeight, valueEnd - labelX), true, headingHeight,
                     {labelX, y}, 0);
  }

  // A label and its value on one baseline, the value ending at the column's right edge. A value
  // too wide for the room beside its label goes on as many further lines as `lines` allows, each
  // `rowPitch` lower; gives the number of lines written.
  int row(const Row& row, double y, int lines = 1) {
    const double columnWidth = valueEnd - labelX;
    const double valueWidth = canvas_.textWidth(row.value, row.boldValue, rowHeight);
    const double labelRoom = columnWidth - labelGap - std::min(valueWidth, std::max(narrowestValue, columnWidth / 2));
    const std::string label = fittedLine(canvas_, row.label, false, rowHeight, labelRoom);
    canvas_.showText(label, false, rowHeight, {labelX, y}, 0);
    const double labelWidth = label.empty() ? -labelGap : canvas_.textWidth(label, false, rowHeight);
    const double room = columnWidth - labelWidth - labelGap;
    const std::vector<std::string> values =
        lines > 1 ? fittedLines(canvas_, row.value, row.boldValue, rowHeight, room, lines)
                  : std::vector<std::string>{fittedLine(canvas_, row.value, row.boldValue, rowHeight, room)};
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double width = canvas_.textWidth(values[i], row.boldValue, rowHeight);
      canvas_.showText(values[i], row.boldValue, rowHeight, {valueEnd - width, y - rowPitch * static_cast<double>(i)},
                       0);
    }
    return std::max(1, static_cast<int>(values.size()));
  }

  // A heading at next − 2 and its rows below it; gives the next block's start.
  double block(const std::string& title, const std::vector<Row>& rows, double next) {
    if (rows.empty()) {
      return next;
    }
    const double headingY = next - headingDrop;
    heading(title, headingY);
    double y = headingY - firstRowDrop;
    for (const Row& r : rows) {
      y -= rowPitch * row(r, y, valueLines);
    }
    return y;
  }

 private:
  DrawingCanvas& canvas_;
};

std::string lengthText(double value, std::string_view locale) { return numberText(value, 0, 1, locale); }

std::string sizeText(double w, double d, double h, std::string_view locale) {
  return lengthText(w, locale) + " × " + lengthText(d, locale) + " × " + lengthText(h, locale) + " mm";
}

std::vector<Row> thicknessRows(const PartMeasures& measures, std::string_view locale) {
  std::vector<Row> rows;
  if (const std::vector<double> walls = measures.wallThicknesses(); !walls.empty()) {
    rows.push_back({localized("Paroi"), thicknessText(walls, locale)});
  }
  if (measures.floor) {
    rows.push_back({localized("Fond"), thicknessText({*measures.floor}, locale)});
  }
  if (const std::vector<double> dividers = measures.dividerThicknesses(); !dividers.empty()) {
    rows.push_back({localized("Cloisons"), thicknessText(dividers, locale)});
  }
  for (const std::optional<PartMeasures::EdgeTreatment>& edge : {measures.bottomEdge, measures.topEdge}) {
    if (!edge) {
      continue;
    }
    const bool fillet = edge->kind == PartMeasures::EdgeTreatment::Kind::fillet;
    const char* label = fillet ? (edge->atBottom ? "Congé du bas" : "Congé du haut")
                               : (edge->atBottom ? "Chanfrein du bas" : "Chanfrein du haut");
    rows.push_back({localized(label), edgeTreatmentLabel(edge->kind, edge->inset, edge->height, locale)});
  }
  if (measures.outerCorner) {
    rows.push_back({localized("Rayon extérieur"), radiusLabel(measures.outerCorner->radius, locale)});
  }
  if (measures.innerCorner) {
    rows.push_back({localized("Rayon intérieur"), radiusLabel(measures.innerCorner->radius, locale)});
  }
  return rows;
}

std::vector<Row> otherPartRows(const std::vector<PartSize>& parts, std::string_view locale) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < parts.size() && i < shownOtherParts; ++i) {
    rows.push_back(
        {localized("Pièce %lld", {std::to_string(i + 2)}), sizeText(parts[i].w, parts[i].d, parts[i].h, locale)});
  }
  return rows;
}

std::vector<Row> holeRows(const std::vector<Hole>& holes, std::string_view locale) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < holes.size() && i < shownHoles; ++i) {
    rows.push_back(
        {std::to_string(holes[i].centers.size()) + " ×", "Ø " + lengthText(holes[i].diameter, locale) + " mm"});
  }
  return rows;
}

void drawParameters(Column& column, const std::vector<DrawingParameter>& parameters, double next) {
  if (parameters.empty()) {
    return;
  }
  const double headingY = next - headingDrop;
  column.heading(localized("Paramètres"), headingY);
  double y = headingY - firstRowDrop;
  for (const DrawingParameter& parameter : parameters) {
    if (!(y > lowestParameterRow)) {
      return;
    }
    // Continuation lines of a long value stay above the bottom block as well.
    const int room = static_cast<int>(std::ceil((y - lowestParameterRow) / rowPitch - 1e-9));
    y -= rowPitch * column.row({parameter.label, parameter.value}, y, std::clamp(room, 1, valueLines));
  }
}

void drawBottomBlock(DrawingCanvas& canvas, Column& column, const DrawingInfo& info, double scale,
                     double minimumLineWidth, std::string_view locale) {
  const double thick = strokedWidth(Standard::LineGroup::a4().thick, minimumLineWidth);
  strokeLine(canvas, {left, bottomBlockTop}, {right, bottomBlockTop}, thick);
  const double room = valueEnd - labelX;
  if (canvas.textWidth(info.title, true, titleHeight) <= room) {
    canvas.showText(info.title, true, titleHeight, {labelX, bottomBlockTop - 7}, 0);
  } else if (canvas.textWidth(info.title, true, smallTitleHeight) <= room) {
    canvas.showText(info.title, true, smallTitleHeight, {labelX, bottomBlockTop - 7}, 0);
  } else {
    const std::vector<std::string> lines = fittedLines(canvas, info.title, true, smallTitleHeight, room, 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      canvas.showText(lines[i], true, smallTitleHeight, {labelX, titleLineBaselines[i]}, 0);
    }
  }
  const std::vector<std::pair<double, Row>> rows = {
      {48, {localized("Matériau"), info.material}},
      {43.6, {localized("Échelle"), Standard::Scale::label(scale), true}},
      {39.2, {localized("Unités"), "mm"}},
      {34.8, {localized("Tolérance générale"), std::string(Standard::Tolerancing::general)}},
      {30.4, {localized("Projection"), localized("européenne (méthode E)")}},
      {26, {localized("Format"), std::string(Standard::Sheet::formatName)}},
      {21.6, {localized("Date"), shortDateText(info.date, locale)}},
  };
  for (const auto& [y, row] : rows) {
    column.row(row, y);
  }
  const Standard::FirstAngleSymbol symbol(rowHeight);
  drawFirstAngleSymbol(symbol, canvas, {valueEnd - symbol.width, bottom + 2.5}, minimumLineWidth);
  canvas.showText(localized("Dessiné avec %@", {info.generator}), false, rowHeight, {labelX, bottom + 2.5}, 0);
}

}  // namespace

std::string thicknessText(const std::vector<double>& lengths, std::string_view locale) {
  std::string text;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    text += (i == 0 ? "" : " / ") + lengthText(lengths[i], locale);
  }
  return text + " mm";
}

std::string shortDateText(std::chrono::system_clock::time_point date, std::string_view locale) {
  const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(locale).c_str());
  const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, where));
  if (!format) {
    return {};
  }
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  icu::UnicodeString text;
  format->format(static_cast<UDate>(milliseconds), text);
  std::string result;
  text.toUTF8String(result);
  return result;
}

void drawTitleBlock(DrawingCanvas& canvas, const DrawingInfo& info, const TitleBlockFacts& facts,
                    double minimumLineWidth, std::string_view locale) {
  Column column(canvas);
  strokeLine(canvas, {left, bottom}, {left, top}, strokedWidth(Standard::LineGroup::a4().thick, minimumLineWidth));
  column.heading(localized("Encombrement"), top - 8);
  column.row({localized("L × P × H"), sizeText(facts.width, facts.depth, facts.height, locale)}, 186.5);
  column.row({localized("Volume"), numberText(facts.volume / 1000, 1, 1, locale) + " cm³"}, 182.1);
  double next = 177.7;
  next = column.block(localized("Épaisseurs et rayons"), thicknessRows(facts.measures, locale), next);
  next = column.block(localized("Autres pièces du plateau"), otherPartRows(facts.otherParts, locale), next);
  next = column.block(localized("Trous (coupe A-A)"), holeRows(facts.holes, locale), next);
  drawParameters(column, info.parameters, next);
  drawBottomBlock(canvas, column, info, facts.scale, minimumLineWidth, locale);
}

}  // namespace zelto::TechnicalDrawing
