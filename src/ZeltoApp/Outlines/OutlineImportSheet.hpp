#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QLocale>
#include <QString>

#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineSheet.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

class QFormLayout;
class QLabel;
class QPushButton;

namespace zelto {

class ImportValueRow;
class SegmentedPicker;
class StatusBadge;

// The sheet in which the user turns an imported SVG or DXF outline into a part: what was read, the
// file's unit when it states none, extrusion or revolution with its measure, and why the import is
// refused when it is. It hands the recipe to its owner and never closes itself after an import;
// "Annuler" and Escape close it without touching the model.
class OutlineImportSheet : public OutlineSheet {
  Q_OBJECT

 public:
  OutlineImportSheet(std::shared_ptr<OutlineImportViewModel> model, ImportHandler onImport, QWidget* parent = nullptr);
  ~OutlineImportSheet() override;

  // "Contours : 2 · 120 mm × 80,5 mm · DXF".
  static QString summaryText(const ImportedProfile& imported, const QLocale& locale = QLocale());

  OutlineImportViewModel& model() const { return *model_; }
  QLabel& summary() const { return *summary_; }
  QLabel& ignoredLine() const { return *ignored_; }
  QLabel& placementNote() const { return note(); }
  SegmentedPicker& unitPicker() const { return *unitPicker_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void showModel();
  void showSummary();

  std::shared_ptr<OutlineImportViewModel> model_;
  QLabel* summary_;
  QLabel* ignored_;
  SegmentedPicker* unitPicker_;
};

}  // namespace zelto
