#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

#include "ZeltoApp/Outlines/OutlineRecipe.hpp"
#include "ZeltoImport/DrawingUnit.hpp"
#include "ZeltoImport/ImportedProfile.hpp"
#include "ZeltoImport/ProfileFormat.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// The state behind the vector outline sheet: the outline read from an SVG or DXF file, the unit
// the user gives a file that states none, and the solid made of it. Confined to the main thread;
// each observed field has its own change signal, which fires only when the value really changed.
// Every assignment of a choice clears `failure`, even of the value already held.
class OutlineImportViewModel : public QObject, public std::enable_shared_from_this<OutlineImportViewModel> {
  Q_OBJECT

 public:
  // Reads the file in its own unit; a file that states none is read in millimetres and asks for
  // its unit. Throws the ProfileImportError of the read (of the millimetre read for a file
  // without unit).
  OutlineImportViewModel(QString title, QByteArray data, std::optional<ProfileFormat> format,
                         QObject* parent = nullptr);
  // A model over an outline already read, which does not ask for a unit; there are no bytes to
  // read again, so choosing a unit fails.
  OutlineImportViewModel(QString title, ImportedProfile imported, QObject* parent = nullptr);

  const QUuid& id() const { return id_; }
  const QString& title() const { return title_; }
  const QByteArray& data() const { return data_; }
  const std::optional<ProfileFormat>& format() const { return format_; }
  bool asksUnit() const { return asksUnit_; }

  const ImportedProfile& imported() const { return imported_; }
  DrawingUnit unit() const { return unit_; }
  OutlineRecipe::Operation operation() const { return operation_; }
  double height() const { return height_; }
  double angle() const { return angle_; }
  const std::optional<QString>& failure() const { return failure_; }

  // Reads the file again in this unit; a failed read keeps the last outline and sets `failure`.
  void setUnit(DrawingUnit unit);
  void setOperation(OutlineRecipe::Operation operation);
  // Neither measure is clamped here: the sheet's value rows keep them in range.
  void setHeight(double height);
  void setAngle(double angle);

  // The recipe of the current choices, proved buildable, or nothing after storing why in `failure`.
  // Nothing, and no change, while `failure` is set.
  std::optional<Recipe> makeRecipe();
  // The first half of makeRecipe: the recipe formed and the quick refusals decided, without the
  // trial build, so that a caller may run that build away from the main thread.
  std::optional<Recipe> formRecipe();
  // What makeRecipe does when the trial build fails.
  void refuseUnbuildable();

 signals:
  void importedChanged();
  void unitChanged();
  void operationChanged();
  void heightChanged();
  void angleChanged();
  void failureChanged();

 private:
  void setImported(ImportedProfile imported);
  void setFailure(std::optional<QString> failure);

  QUuid id_ = QUuid::createUuid();
  QString title_;
  QByteArray data_;
  std::optional<ProfileFormat> format_;
  bool asksUnit_ = false;
  ImportedProfile imported_;
  DrawingUnit unit_ = DrawingUnit::millimeter;
  OutlineRecipe::Operation operation_ = OutlineRecipe::Operation::extrude;
  double height_ = 5;
  double angle_ = 360;
  std::optional<QString> failure_;
};

}  // namespace zelto
