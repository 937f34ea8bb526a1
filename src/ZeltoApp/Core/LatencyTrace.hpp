#pragma once

#include <QLoggingCategory>
#include <QString>

class QWidget;

namespace zelto {

// The steps between a user's action and the picture that answers it, one line each with the
// monotonic time in milliseconds: "zelto.latency: 1234.567 step detail". Off unless switched on
// (QT_LOGGING_RULES="zelto.latency.debug=true"); then a benchmark driving the window reads them.
Q_DECLARE_LOGGING_CATEGORY(latencyLog)

namespace latencyTrace {

// Whether the lines are written: callers skip building details otherwise.
bool enabled();
// Writes one step now; `detail` names what it concerns (an entry, a part, a field).
void mark(const char* step, const QString& detail = {});
// Writes one step of an input event at the time the window system stamped on it, when that stamp
// reads as this clock's (an X server stamps events with the monotonic clock in milliseconds, on 32
// bits); at the present time otherwise. The work an event starts may run before the event is read.
void markInput(const char* step, quint64 timestamp, const QString& detail = {});
// Where the centre of `area` of `widget` lies on the screen, as "x,y" for a line's detail.
QString place(const QWidget& widget, const QRect& area);

}  // namespace latencyTrace

}  // namespace zelto
