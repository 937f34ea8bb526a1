#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"

#include <cstdint>
#include <span>
#include <utility>

#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/ProfileImporter.hpp"

namespace zelto {

namespace outlineImportViewModelDetail {

ImportedProfile read(const QByteArray& data, std::optional<ProfileFormat> format,
                     std::optional<DrawingUnit> assumedUnit) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                            static_cast<std::size_t>(data.size()));
  return ProfileImporter::read(bytes, format, assumedUnit);
}

}  // namespace outlineImportViewModelDetail

using namespace outlineImportViewModelDetail;

OutlineImportViewModel::OutlineImportViewModel(QString title, QByteArray data, std::optional<ProfileFormat> format,
                                               QObject* parent)
    : OutlineSolidModel(parent), title_(std::move(title)), data_(std::move(data)), format_(format) {
  try {
    imported_ = read(data_, format_, std::nullopt);
  } catch (const ProfileImportError& error) {
    if (error.errorCase() != ProfileImportError::Case::unknownUnit) throw;
    imported_ = read(data_, format_, DrawingUnit::millimeter);
    asksUnit_ = true;
  }
}

OutlineImportViewModel::OutlineImportViewModel(QString title, ImportedProfile imported, QObject* parent)
    : OutlineSolidModel(parent), title_(std::move(title)), format_(imported.format), imported_(std::move(imported)) {}

void OutlineImportViewModel::setUnit(DrawingUnit unit) {
  if (unit != unit_) {
    unit_ = unit;
    emit unitChanged();
  }
  setFailure(std::nullopt);
  try {
    setImported(read(data_, format_, unit_));
  } catch (const ProfileImportError& error) {
    setFailure(QString::fromStdString(error.errorDescription()));
  }
}

std::optional<Recipe> OutlineImportViewModel::formRecipe() {
  if (failure()) return std::nullopt;
  // The revolution keeps the file's x, whose line x = 0 is the axis, and stands on the bed.
  OutlineRecipe::Formed formed =
      OutlineRecipe::form(title_, operation(), imported_.centered(), imported_.grounded(), height(), angle());
  if (!formed.recipe) setFailure(formed.failure);
  return std::move(formed.recipe);
}

void OutlineImportViewModel::setImported(ImportedProfile imported) {
  if (imported == imported_) return;
  imported_ = std::move(imported);
  emit importedChanged();
}

}  // namespace zelto
