#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QString>

#include "ZeltoTemplates/Recipes/Recipe.hpp"

class QDialog;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zelto {

class ImportValueRow;
class OutlineRecipeTrial;
class OutlineSolidModel;
class SegmentedPicker;
class StatusBadge;

// What both outline sheets are made of around their own rows: the sheet's frame (modal, fixed
// width, titled, one column under a headline), the "Pièce" picker with its height or angle row,
// the note on where the outline goes, the refusal badge, "Annuler" and "Importer", and the trial
// build behind "Importer", which hands the recipe on only when nothing changed meanwhile.
class OutlineSolidForm : public QObject {
  Q_OBJECT

 public:
  using ImportHandler = std::function<void(const Recipe&)>;

  OutlineSolidForm(QDialog& sheet, const QString& title, OutlineSolidModel& model, ImportHandler onImport);

  // The sheet's column, and the header at its top that holds the headline.
  QVBoxLayout& column() const { return *column_; }
  QVBoxLayout& header() const { return *header_; }
  // Adds the "Pièce" picker and the height and angle rows to the sheet's form.
  void addRows(QFormLayout& form);
  // Adds the note, the badge and the buttons to the column.
  void addFooter();

  // Counts a change of the sheet's own choices: a trial started before it is stale.
  void noteChange() { ++changes_; }
  // Shows the model's choices; the note of a revolution is the sheet's, and `ready` says whether
  // there is an outline to import at all.
  void show(QFormLayout& form, const QString& revolutionNote, bool ready);
  void enableImport(bool ready);
  // What "Importer" does.
  void import();
  bool isImporting() const;

  SegmentedPicker& operationPicker() const { return *operationPicker_; }
  ImportValueRow& heightRow() const { return *heightRow_; }
  ImportValueRow& angleRow() const { return *angleRow_; }
  QLabel& note() const { return *note_; }
  StatusBadge& failureBadge() const { return *badge_; }
  QPushButton& importButton() const { return *importButton_; }
  QPushButton& cancelButton() const { return *cancelButton_; }

 signals:
  // A choice of the solid changed, already counted.
  void changed();
  // A trial build started or ended.
  void importingChanged();

 private:
  QDialog& sheet_;
  OutlineSolidModel& model_;
  ImportHandler onImport_;
  OutlineRecipeTrial* trial_;
  std::uint64_t changes_ = 0;
  QVBoxLayout* column_;
  QVBoxLayout* header_;
  SegmentedPicker* operationPicker_ = nullptr;
  ImportValueRow* heightRow_ = nullptr;
  ImportValueRow* angleRow_ = nullptr;
  QLabel* note_ = nullptr;
  StatusBadge* badge_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* importButton_ = nullptr;
};

}  // namespace zelto
