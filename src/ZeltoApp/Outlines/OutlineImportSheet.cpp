#include "ZeltoApp/Outlines/OutlineImportSheet.hpp"

#include <utility>

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Outlines/ImportValueRow.hpp"
#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace outlineImportSheetDetail {

QString lengthText(double millimeters, const QLocale& locale) {
  return QString::fromStdString(localizedDecimalText(millimeters, 1, locale.name().toStdString())) + u' ' +
         appText("mm");
}

}  // namespace outlineImportSheetDetail

using namespace outlineImportSheetDetail;

OutlineImportSheet::OutlineImportSheet(std::shared_ptr<OutlineImportViewModel> model, ImportHandler onImport,
                                       QWidget* parent)
    : OutlineSheet(appText("Importer « %1 »", model->title()), *model, std::move(onImport),
                   QFormLayout::FieldsStayAtSizeHint, parent),
      model_(std::move(model)) {
  summary_ = makeSecondaryCaption(this);
  header().addWidget(summary_);
  ignored_ = makeSecondaryCaption(this);
  showAsWritten(*ignored_);
  header().addWidget(ignored_);

  unitPicker_ = new SegmentedPicker(appText("Unité du fichier"), this);
  unitPicker_->addSegment(appText("Millimètres"), static_cast<int>(DrawingUnit::millimeter));
  unitPicker_->addSegment(appText("Centimètres"), static_cast<int>(DrawingUnit::centimeter));
  unitPicker_->addSegment(appText("Pouces"), static_cast<int>(DrawingUnit::inch));
  unitPicker_->setToolTip(appText("Le fichier n’indique pas son unité."));
  form().addRow(appText("Unité du fichier"), unitPicker_);
  form().setRowVisible(unitPicker_, model_->asksUnit());
  finishForm();

  connect(unitPicker_, &SegmentedPicker::picked, this,
          [this](int value) { model_->setUnit(static_cast<DrawingUnit>(value)); });
  for (auto changed : {&OutlineImportViewModel::importedChanged, &OutlineImportViewModel::unitChanged}) {
    connect(model_.get(), changed, this, [this] {
      noteChange();
      showModel();
    });
  }
  connect(this, &OutlineSheet::solidChanged, this, &OutlineImportSheet::showModel);
  connect(this, &OutlineSheet::importingChanged, this, &OutlineImportSheet::showModel);
  showModel();
}

OutlineImportSheet::~OutlineImportSheet() = default;

QString OutlineImportSheet::summaryText(const ImportedProfile& imported, const QLocale& locale) {
  const ImportedProfile::Size size = imported.size();
  const QString contours =
      appText("Contours : %1", QString::number(static_cast<qlonglong>(imported.profile.contours.size())));
  const QString extent = lengthText(size.width, locale) + QStringLiteral(" × ") + lengthText(size.height, locale);
  const QString format = QString::fromUtf8(rawValue(imported.format).data()).toUpper();
  return contours + QStringLiteral(" · ") + extent + QStringLiteral(" · ") + format;
}

bool OutlineImportSheet::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) showSummary();
  return OutlineSheet::event(event);
}

void OutlineImportSheet::showModel() {
  showSummary();
  const ImportedProfile& imported = model_->imported();
  QStringList names;
  for (const std::string& name : imported.ignored) names << QString::fromStdString(name);
  // A hidden label is still read by screen readers: without ignored elements it says nothing.
  ignored_->setText(names.isEmpty()
                        ? QString()
                        : appText("Éléments ignorés, sans contour utile : %1", names.join(QStringLiteral(", "))));
  ignored_->setVisible(!names.isEmpty());
  unitPicker_->setValue(static_cast<int>(model_->unit()));
  showSolid(appText("Le contour tourne autour de l’axe vertical x = 0 du fichier ; la pièce repose sur le "
                    "plateau."),
            true);
}

void OutlineImportSheet::showSummary() { summary_->setText(summaryText(model_->imported())); }

}  // namespace zelto
