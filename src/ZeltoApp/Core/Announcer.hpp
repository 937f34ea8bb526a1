#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace zelto {

// Speaks a short text to screen-reader users without moving their focus, as a live region does.
class Announcer {
 public:
  virtual ~Announcer() = default;
  virtual void announce(const QString& text) = 0;
};

// The application's announcer: a hidden label under `host` takes the text and an alert about it
// goes to the assistive technologies, which read it out.
class AccessibleAnnouncer final : public Announcer {
 public:
  explicit AccessibleAnnouncer(QWidget& host);

  void announce(const QString& text) override;
  // The last text announced.
  QString lastText() const;

 private:
  QLabel* live_;
};

}  // namespace zelto
