#pragma once

#include <QApplication>
#include <QFont>

#include "ZeltoDesignSystem/TextScale.hpp"

namespace zelto::designSystemSupport {

// Sets the user's text size to `factor` times the starting size for the life of the object, as a
// change of the application font does, then puts the font back.
class ScopedTextScale {
 public:
  explicit ScopedTextScale(double factor) : saved_(QApplication::font()) {
    const double starting = saved_.pointSizeF() / TextScale::factor();
    QFont scaled = saved_;
    scaled.setPointSizeF(starting * factor);
    QApplication::setFont(scaled);
  }
  ~ScopedTextScale() { QApplication::setFont(saved_); }
  ScopedTextScale(const ScopedTextScale&) = delete;
  ScopedTextScale& operator=(const ScopedTextScale&) = delete;

 private:
  QFont saved_;
};

}  // namespace zelto::designSystemSupport
