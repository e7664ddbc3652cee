#include "shell/ui/TfmPeriod.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klonar::shell::ui {

namespace {

QDate qdate(DateTime d) {
  return QDate(d.year(), d.month(), d.day());
}
DateTime fromQDate(QDate d) {
  return DateTime::fromCivil(d.year(), d.month(), d.day());
}

}  // namespace

TfmPeriod::TfmPeriod(WorkingPeriod period, DateTime currentDate, DateTime today, QWidget* parent)
    : QDialog(parent), today_(today.datePart()) {
  setObjectName("fmPeriod");
  setWindowTitle("Выберите период");
  start_ = new QDateEdit(this);
  end_ = new QDateEdit(this);
  for (QDateEdit* e : {start_, end_}) {
    e->setDisplayFormat("dd.MM.yyyy");
    e->setCalendarPopup(true);
  }
  year_ = new QSpinBox(this);
  year_->setRange(1900, 2999);
  year_->setValue(currentDate.year());
  month_ = new QComboBox(this);
  QLocale ru(QLocale::Russian);
  for (int m = 1; m <= 12; ++m)
    month_->addItem(ru.standaloneMonthName(m));
  month_->setCurrentIndex(currentDate.month() - 1);
  auto* monthButton = new QPushButton("Месяц", this);
  connect(monthButton, &QPushButton::clicked, this,
          [this] { chooseMonth(month_->currentIndex() + 1); });
  auto* quarters = new QHBoxLayout;
  const char* names[] = {"I", "II", "III", "IV"};
  for (int q = 1; q <= 4; ++q) {
    auto* b = new QPushButton(names[q - 1], this);
    connect(b, &QPushButton::clicked, this, [this, q] { chooseQuarter(q); });
    quarters->addWidget(b);
  }
  auto* yearButton = new QPushButton("Год", this);
  connect(yearButton, &QPushButton::clicked, this, &TfmPeriod::chooseYear);
  auto* form = new QFormLayout;
  form->addRow("С", start_);
  form->addRow("По", end_);
  form->addRow("Год", year_);
  auto* monthRow = new QHBoxLayout;
  monthRow->addWidget(month_, 1);
  monthRow->addWidget(monthButton);
  form->addRow("Месяц", monthRow);
  form->addRow("Квартал", quarters);
  form->addRow(yearButton);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  showPeriod(period);
}

void TfmPeriod::showPeriod(const WorkingPeriod& p) {
  start_->setDate(qdate(p.start));
  end_->setDate(qdate(p.end));
}

void TfmPeriod::chooseMonth(int month) {
  showPeriod(WorkingPeriod::month(year_->value(), month));
}

void TfmPeriod::chooseQuarter(int quarter) {
  showPeriod(WorkingPeriod::quarter(year_->value(), quarter));
}

void TfmPeriod::chooseYear() {
  showPeriod(WorkingPeriod::year(year_->value()));
}

WorkingPeriod TfmPeriod::result() const {
  if (QDialog::result() != QDialog::Accepted) return {today_, today_};
  return {fromQDate(start_->date()), fromQDate(end_->date())};
}

TfmClock::TfmClock(DateTime current, QWidget* parent) : QDialog(parent) {
  setObjectName("fmClock");
  setWindowTitle("Выберите дату");
  calendar_ = new QCalendarWidget(this);
  calendar_->setFirstDayOfWeek(Qt::Monday);
  calendar_->setLocale(QLocale(QLocale::Russian));
  calendar_->setSelectedDate(qdate(current));
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("&Да", QDialogButtonBox::AcceptRole);
  buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(calendar_);
  layout->addWidget(buttons);
}

void TfmClock::setDate(DateTime d) {
  calendar_->setSelectedDate(qdate(d));
}

DateTime TfmClock::result() const {
  return fromQDate(calendar_->selectedDate());
}

}  // namespace klonar::shell::ui
