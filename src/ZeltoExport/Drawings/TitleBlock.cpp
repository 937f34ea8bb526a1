#include "ZeltoExport/Drawings/TitleBlock.hpp"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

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
constexpr int shownOtherParts = 4;
constexpr int shownHoles = 6;

struct Row {
  std::string label;
  std::string value;
  bool boldValue = false;
};

class Column {
 public:
  Column(DrawingCanvas& canvas) : canvas_(canvas) {}

  void heading(const std::string& text, double y) { canvas_.showText(text, true, headingHeight, {labelX, y}, 0); }

  void row(const Row& row, double y) {
    canvas_.showText(row.label, false, rowHeight, {labelX, y}, 0);
    const double width = canvas_.textWidth(row.value, row.boldValue, rowHeight);
    canvas_.showText(row.value, row.boldValue, rowHeight, {valueEnd - width, y}, 0);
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
      row(r, y);
      y -= rowPitch;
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
    column.row({parameter.label, parameter.value}, y);
    y -= rowPitch;
  }
}

void drawBottomBlock(DrawingCanvas& canvas, Column& column, const DrawingInfo& info, double scale,
                     double minimumLineWidth, std::string_view locale) {
  const double thick = strokedWidth(Standard::LineGroup::a4().thick, minimumLineWidth);
  strokeLine(canvas, {left, bottomBlockTop}, {right, bottomBlockTop}, thick);
  const double titleSize =
      canvas.textWidth(info.title, true, titleHeight) <= valueEnd - labelX ? titleHeight : smallTitleHeight;
  canvas.showText(info.title, true, titleSize, {labelX, bottomBlockTop - 7}, 0);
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
