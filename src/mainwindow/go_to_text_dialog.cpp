/*
 * Asks for a text number in a modal dialog built anew on the stack for each call. The dialog's two
 * buttons end exec(), and the result is read from the spin box only after OK.
 */
#include "mainwindow/go_to_text_dialog.h"

#include "widgets/catalog_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace dz {

std::optional<int> AskTextNumber(QWidget* parent, const NationalStringList& catalog, int current,
                                 int last) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("GoToTextDialog"));
  dialog.setWindowTitle(CatalogText(catalog, "sGoToTextCaption"));
  auto number = std::make_unique<QSpinBox>(&dialog);
  number->setObjectName(QStringLiteral("GoToTextNumber"));
  // The range goes before the value: a new spin box ends at 99, so a current number of 120 would
  // be cut to 99.
  number->setRange(0, last);
  number->setValue(current);
  number->selectAll();
  const QString prompt = CatalogText(catalog, "sGoToTextPrompt", {static_cast<long long>(last)});
  number->setAccessibleName(prompt);
  auto buttons =
      std::make_unique<QDialogButtonBox>(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(CatalogText(catalog, "sOk"));
  buttons->button(QDialogButtonBox::Cancel)->setText(CatalogText(catalog, "sCancel"));
  QObject::connect(buttons.get(), &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons.get(), &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Kept because release() below empties number, while focus and result still need the spin box.
  // The dialog, its parent, deletes it on return.
  QSpinBox* field = number.get();
  auto layout = std::make_unique<QFormLayout>();
  layout->addRow(prompt, number.release());
  layout->addRow(buttons.release());
  dialog.setLayout(layout.release());
  field->setFocus();
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  // A number typed but not yet taken by the field counts as typed.
  field->interpretText();
  return field->value();
}

} // namespace dz
