#pragma once

#include <QWidget>

class QComboBox;

namespace zelto {

class InspectorRow;
class PrintProfileStore;
struct NamedPrintProfile;

// The one-line choice of the active printer profile: the store's profiles in its order, the
// default one marked, the choice written into the store's `activeID` alone. It follows the store's
// signals, so the pickers of every window move together.
class ProfilePicker : public QWidget {
  Q_OBJECT

 public:
  explicit ProfilePicker(PrintProfileStore& store, QWidget* parent = nullptr);

  QComboBox* choice() const { return choice_; }
  InspectorRow* row() const { return row_; }

  // "Mon imprimante (par défaut)" for the default profile, else the name as typed.
  static QString entryText(const NamedPrintProfile& profile, bool isDefault);

 private:
  void rebuild();

  PrintProfileStore& store_;
  QComboBox* choice_;
  InspectorRow* row_;
};

}  // namespace zelto
