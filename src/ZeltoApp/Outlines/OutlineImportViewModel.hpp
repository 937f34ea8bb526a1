#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

#include "ZeltoApp/Outlines/OutlineSolidModel.hpp"
#include "ZeltoImport/DrawingUnit.hpp"
#include "ZeltoImport/ImportedProfile.hpp"
#include "ZeltoImport/ProfileFormat.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// The state behind the vector outline sheet: the outline read from an SVG or DXF file, the unit
// the user gives a file that states none, and the solid made of it. Confined to the main thread;
// each observed field has its own change signal, which fires only when the value really changed.
// Every assignment of a choice clears `failure`, even of the value already held.
class OutlineImportViewModel : public OutlineSolidModel, public std::enable_shared_from_this<OutlineImportViewModel> {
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

  // Reads the file again in this unit; a failed read keeps the last outline and sets `failure`.
  void setUnit(DrawingUnit unit);

  // Nothing, and no change, while `failure` is set.
  std::optional<Recipe> formRecipe() override;

 signals:
  void importedChanged();
  void unitChanged();

 private:
  void setImported(ImportedProfile imported);

  QUuid id_ = QUuid::createUuid();
  QString title_;
  QByteArray data_;
  std::optional<ProfileFormat> format_;
  bool asksUnit_ = false;
  ImportedProfile imported_;
  DrawingUnit unit_ = DrawingUnit::millimeter;
};

}  // namespace zelto
