#include "framework/ui/TfmLocateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "db/DataSet.h"
#include "framework/Prompter.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {

TfmLocateDialog::TfmLocateDialog(db::DataSet& ds, const std::string& field, QWidget* parent)
    : QDialog(parent), ds_(ds) {
  setObjectName("fmLocate");
  setWindowTitle("Поиск");
  field_ = new QComboBox(this);
  for (int i = 0; i < ds.fieldCount(); ++i) {
    const db::Field& f = ds.field(i);
    field_->addItem(qs(f.displayLabel.empty() ? f.name() : f.displayLabel), qs(f.name()));
  }
  int at = field_->findData(qs(field));
  if (at >= 0) field_->setCurrentIndex(at);
  value_ = new QLineEdit(this);
  partial_ = new QCheckBox("С начала значения", this);
  partial_->setChecked(true);
  noCase_ = new QCheckBox("Без учёта регистра", this);
  noCase_->setChecked(true);
  auto* form = new QFormLayout(this);
  form->addRow("Поле", field_);
  form->addRow("Значение", value_);
  form->addRow(partial_);
  form->addRow(noCase_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* findButton = buttons->addButton("Найти", QDialogButtonBox::AcceptRole);
  buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
  findButton->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (find()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

bool TfmLocateDialog::find() {
  bool found = false;
  guarded(uiPrompter(), [&] {
    found = ds_.locate(ss(field_->currentData().toString()), db::Value::text(ss(value_->text())),
                       {noCase_->isChecked(), partial_->isChecked()});
  });
  if (!found) uiPrompter().message("Запись не найдена", "Поиск", Icon::Information);
  return found;
}

}  // namespace klonar::framework::ui
