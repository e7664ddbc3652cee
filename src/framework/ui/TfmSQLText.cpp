#include "framework/ui/TfmSQLText.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace klonar::framework::ui {

TfmSQLText::TfmSQLText(QWidget* parent) : TMDIChild(parent) {
  setWindowTitle("SQL-запрос");
  resize(520, 300);
  meText_ = new QPlainTextEdit(this);
  meText_->setReadOnly(true);
  meText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(meText_);
}

void TfmSQLText::setText(const QString& sql) {
  QString t = sql;
  t.replace("\r\n", "\n").replace('\r', '\n');
  meText_->setPlainText(t);
}

QString TfmSQLText::text() const {
  return meText_->toPlainText();
}

}  // namespace klonar::framework::ui
