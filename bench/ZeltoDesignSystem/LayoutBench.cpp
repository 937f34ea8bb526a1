#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPainter>

#include "ZeltoDesignSystem/FlowLayout.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto::layoutBench {

// Widgets need an application; the benchmarks draw offscreen.
QApplication& application() {
  static int argc = 1;
  static char name[] = "LayoutBench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static QApplication instance(argc, argv);
  return instance;
}

// An inspector panel of 40 rows, each a value field with its unit, laid out at a new width and
// painted, as a resize of the window does.
void inspectorPanelLayoutAndPaint(benchmark::State& state) {
  application();
  QWidget panel;
  auto* rows = new QVBoxLayout(&panel);
  for (int index = 0; index < 40; ++index) {
    rows->addWidget(new InspectorRow(InspectorRowStyle::zeltoInspectorControl(),
                                     QStringLiteral("Paramètre %1").arg(index),
                                     new UnitField(QStringLiteral("mm"), new QDoubleSpinBox)));
  }
  panel.show();
  QImage target(400, 1800, QImage::Format_ARGB32_Premultiplied);
  int width = static_cast<int>(ZeltoLayout::inspectorWidth);
  for (auto _ : state) {
    width = width == 320 ? 321 : 320;
    panel.resize(width, 1800);
    rows->activate();
    QApplication::sendPostedEvents();
    QPainter painter(&target);
    panel.render(&painter);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(inspectorPanelLayoutAndPaint)->Unit(benchmark::kMillisecond);

// Line breaking and placement of 200 chips of assorted widths.
void flowOfChips(benchmark::State& state) {
  std::vector<QSizeF> sizes;
  for (int index = 0; index < 200; ++index) {
    sizes.emplace_back(60 + (index * 37) % 90, 26);
  }
  for (auto _ : state) {
    const QSizeF size = flowSize(sizes, 600.0, ZeltoSpacing::small);
    const std::vector<QPointF> corners = flowPlacement(sizes, QRectF(QPointF(0, 0), size), ZeltoSpacing::small);
    benchmark::DoNotOptimize(corners.data());
  }
}
BENCHMARK(flowOfChips)->Unit(benchmark::kMicrosecond);

constexpr std::array<std::string_view, 6> benchSymbols{
    "checkmark.circle.fill", "xmark.octagon.fill", "folder", "camera.viewfinder", "gearshape", "square.grid.3x3"};

// The first icon of a name: the glyph file read, parsed, drawn and tinted.
void firstSymbolIcon(benchmark::State& state) {
  application();
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SymbolIcon::clearCache();
    state.ResumeTiming();
    const QPixmap pixmap = SymbolIcon::pixmap(benchSymbols[next], Qt::red, 28, 2.0);
    benchmark::DoNotOptimize(pixmap.cacheKey());
    next = (next + 1) % benchSymbols.size();
  }
}
BENCHMARK(firstSymbolIcon)->Unit(benchmark::kMicrosecond);

void cachedSymbolIcon(benchmark::State& state) {
  application();
  for (const std::string_view name : benchSymbols) {
    SymbolIcon::pixmap(name, Qt::red, 28, 2.0);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const QPixmap pixmap = SymbolIcon::pixmap(benchSymbols[next], Qt::red, 28, 2.0);
    benchmark::DoNotOptimize(pixmap.cacheKey());
    next = (next + 1) % benchSymbols.size();
  }
}
BENCHMARK(cachedSymbolIcon)->Unit(benchmark::kMicrosecond);

}  // namespace zelto::layoutBench
