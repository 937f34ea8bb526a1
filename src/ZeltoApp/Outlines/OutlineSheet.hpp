#pragma once

#include <cstdint>
#include <functional>

#include <QDialog>
#include <QFormLayout>
#include <QString>

#include "ZeltoTemplates/Recipes/Recipe.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zelto {

class ImportValueRow;
class OutlineRecipeTrial;
class OutlineSolidModel;
class SegmentedPicker;
class StatusBadge;

// What both outline sheets are around their own rows: a modal sheet of fixed width, titled, one
// column under a headline; a form that ends with the "Pièce" picker and its height or angle row;
// the note on where the outline goes, the refusal badge, "Annuler" and "Importer"; and the trial
// build behind "Importer", which hands the recipe on only when nothing changed meanwhile. It never
// closes itself after an import; "Annuler" and Escape close it.
class OutlineSheet : public QDialog {
  Q_OBJECT

 public:
  using ImportHandler = std::function<void(const Recipe&)>;

  SegmentedPicker& operationPicker() const { return *operationPicker_; }
  ImportValueRow& heightRow() const { return *heightRow_; }
  ImportValueRow& angleRow() const { return *angleRow_; }
  StatusBadge& failureBadge() const { return *badge_; }
  QPushButton& importButton() const { return *importButton_; }
  QPushButton& cancelButton() const { return *cancelButton_; }
  // Whether a row of the form is shown.
  bool showsRow(QWidget* field) const { return form_->isRowVisible(field); }
  // Whether a trial build of the recipe is running.
  bool isImporting() const;

  // What "Importer" does.
  void import();

 signals:
  // A choice of the solid changed, already counted.
  void solidChanged();
  // A trial build started or ended.
  void importingChanged();

 protected:
  OutlineSheet(const QString& title, OutlineSolidModel& model, ImportHandler onImport,
               QFormLayout::FieldGrowthPolicy growth, QWidget* parent);

  // The sheet's column, and the header at its top that holds the headline.
  QVBoxLayout& column() const { return *column_; }
  QVBoxLayout& header() const { return *header_; }
  // The form the sheet adds its own rows to, before `finishForm`.
  QFormLayout& form() const { return *form_; }
  // Adds the picker and the measure rows to the form, the form to the column, then the note, the
  // badge and the buttons.
  void finishForm();
  QLabel& note() const { return *note_; }

  // Counts a change of the sheet's own choices: a trial started before it is stale.
  void noteChange() { ++changes_; }
  // Shows the solid's choices; the note of a revolution is the sheet's, and `ready` says whether
  // there is an outline to import at all.
  void showSolid(const QString& revolutionNote, bool ready);
  void enableImport(bool ready);

 private:
  OutlineSolidModel& model_;
  ImportHandler onImport_;
  OutlineRecipeTrial* trial_;
  std::uint64_t changes_ = 0;
  QVBoxLayout* column_;
  QVBoxLayout* header_;
  QFormLayout* form_;
  SegmentedPicker* operationPicker_ = nullptr;
  ImportValueRow* heightRow_ = nullptr;
  ImportValueRow* angleRow_ = nullptr;
  QLabel* note_ = nullptr;
  StatusBadge* badge_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* importButton_ = nullptr;
};

}  // namespace zelto
