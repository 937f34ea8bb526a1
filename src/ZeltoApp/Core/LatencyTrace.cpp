#include "ZeltoApp/Core/LatencyTrace.hpp"

#include <chrono>
#include <cstdint>

#include <QRect>
#include <QWidget>

namespace zelto {

Q_LOGGING_CATEGORY(latencyLog, "zelto.latency", QtWarningMsg)

namespace latencyTrace {

bool enabled() { return latencyLog().isDebugEnabled(); }

namespace {

double nowMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void write(double milliseconds, const char* step, const QString& detail) {
  qCDebug(latencyLog).noquote() << QString::number(milliseconds, 'f', 3) << step << detail;
}

}  // namespace

void mark(const char* step, const QString& detail) {
  if (!enabled()) return;
  write(nowMilliseconds(), step, detail);
}

void markInput(const char* step, quint64 timestamp, const QString& detail) {
  if (!enabled()) return;
  const double now = nowMilliseconds();
  // The age of the event on the 32-bit millisecond clock; an implausible one means another clock.
  const auto age = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now) - timestamp);
  constexpr std::uint32_t plausibleAge = 10000;
  write(age < plausibleAge ? now - age : now, step, detail);
}

QString place(const QWidget& widget, const QRect& area) {
  const QPoint centre = widget.mapToGlobal(area.center());
  return QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y());
}

}  // namespace latencyTrace

}  // namespace zelto
