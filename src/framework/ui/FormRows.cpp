#include "framework/ui/FormRows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace klonar::framework::ui {

QLabel* buddyLabel(const QString& text, QWidget* control) {
  auto* l = new QLabel(text);
  l->setBuddy(control);
  control->setAccessibleName(QString(text).remove('&').remove(':'));
  return l;
}

void CsvRows::addTo(QFormLayout& form) {
  separator_ = new QComboBox;
  separator_->addItems({"Запятая", "Точка с запятой", "Табуляция"});
  form.addRow(buddyLabel("&Разделитель CSV:", separator_), separator_);
  quote_ = new QComboBox;
  quote_->addItems({"Двойные (\")", "Одинарные (')"});
  form.addRow(buddyLabel("&Кавычки CSV:", quote_), quote_);
  encoding_ = new QComboBox;
  encoding_->addItems({"Windows-1251", "UTF-8"});
  form.addRow(buddyLabel("Ко&дировка:", encoding_), encoding_);
}

char CsvRows::separator() const {
  return ",;\t"[separator_->currentIndex()];
}

char CsvRows::quote() const {
  return quote_->currentIndex() == 1 ? '\'' : '"';
}

bool CsvRows::utf8() const {
  return encoding_->currentIndex() == 1;
}

}  // namespace klonar::framework::ui
