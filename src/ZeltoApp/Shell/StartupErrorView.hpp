#pragma once

#include <QWidget>

#include "ZeltoApp/Core/AppError.hpp"

class QLabel;

namespace zelto {

// What a main window shows when the projects could not be opened at start-up: a warning sign,
// "Impossible d’ouvrir vos projets" and the failure's description. The rest of the application
// goes on working.
class StartupErrorView : public QWidget {
  Q_OBJECT

 public:
  explicit StartupErrorView(AppError error, QWidget* parent = nullptr);

  const AppError& error() const { return error_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* descriptionLabel() const { return description_; }

 private:
  AppError error_;
  QLabel* title_;
  QLabel* description_;
};

}  // namespace zelto
