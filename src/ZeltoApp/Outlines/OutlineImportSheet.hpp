#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QDialog>
#include <QLocale>
#include <QString>

#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

class QFormLayout;
class QLabel;
class QPushButton;

namespace zelto {

class ImportValueRow;
class OutlineRecipeTrial;
class SegmentedPicker;
class StatusBadge;

// The sheet in which the user turns an imported SVG or DXF outline into a part: what was read, the
// file's unit when it states none, extrusion or revolution with its measure, and why the import is
// refused when it is. It hands the recipe to its owner and never closes itself after an import;
// "Annuler" and Escape close it without touching the model.
class OutlineImportSheet : public QDialog {
  Q_OBJECT

 public:
  using ImportHandler = std::function<void(const Recipe&)>;

  OutlineImportSheet(std::shared_ptr<OutlineImportViewModel> model, ImportHandler onImport, QWidget* parent = nullptr);
  ~OutlineImportSheet() override;

  // "Contours : 2 · 120 mm × 80,5 mm · DXF".
  static QString summaryText(const ImportedProfile& imported, const QLocale& locale = QLocale());

  OutlineImportViewModel& model() const { return *model_; }
  QLabel& summary() const { return *summary_; }
  QLabel& ignoredLine() const { return *ignored_; }
  QLabel& placementNote() const { return *note_; }
  SegmentedPicker& unitPicker() const { return *unitPicker_; }
  SegmentedPicker& operationPicker() const { return *operationPicker_; }
  ImportValueRow& heightRow() const { return *heightRow_; }
  ImportValueRow& angleRow() const { return *angleRow_; }
  StatusBadge& failureBadge() const { return *badge_; }
  QPushButton& importButton() const { return *importButton_; }
  QPushButton& cancelButton() const { return *cancelButton_; }
  // Whether a row of the form is shown.
  bool showsRow(QWidget* field) const;
  // Whether a trial build of the recipe is running.
  bool isImporting() const;

  // What "Importer" does.
  void import();

 protected:
  bool event(QEvent* event) override;

 private:
  void showModel();
  void showSummary();

  std::shared_ptr<OutlineImportViewModel> model_;
  ImportHandler onImport_;
  OutlineRecipeTrial* trial_;
  // Every change of the model counts; a trial started before the latest one is stale.
  std::uint64_t changes_ = 0;
  QLabel* summary_;
  QLabel* ignored_;
  QFormLayout* form_;
  SegmentedPicker* unitPicker_;
  SegmentedPicker* operationPicker_;
  ImportValueRow* heightRow_;
  ImportValueRow* angleRow_;
  QLabel* note_;
  StatusBadge* badge_;
  QPushButton* cancelButton_;
  QPushButton* importButton_;
};

}  // namespace zelto
