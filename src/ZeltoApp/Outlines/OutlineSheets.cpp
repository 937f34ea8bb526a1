#include "ZeltoApp/Outlines/OutlineSheets.hpp"

#include "ZeltoApp/Outlines/ImageOutlineViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"

namespace zelto {

std::shared_ptr<QObject> OutlineSheets::makeOutlineImport(const QString& title, const QByteArray& data,
                                                          ProfileFormat format) const {
  return std::make_shared<OutlineImportViewModel>(title, data, format);
}

std::shared_ptr<QObject> OutlineSheets::makeImageOutline(const QString& title, const QByteArray& data) const {
  return std::make_shared<ImageOutlineViewModel>(title, data);
}

}  // namespace zelto
