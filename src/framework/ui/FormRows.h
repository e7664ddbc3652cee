#pragma once

#include <QString>

class QComboBox;
class QFormLayout;
class QLabel;
class QWidget;

namespace klonar::framework::ui {

// The label of a form row, its buddy the control, which the accessibility bus then names by
// the label's text (without the "&" of the mnemonic and the colon).
QLabel* buddyLabel(const QString& text, QWidget* control);

// The options of a delimited text file that export and import both offer: the separator,
// the quote and the encoding, each a labelled row of a form.
class CsvRows {
 public:
  // Adds the three rows to the form.
  void addTo(QFormLayout& form);

  char separator() const;  // ',' ';' or a tab
  char quote() const;      // '"' or '\''
  bool utf8() const;       // UTF-8 rather than Windows-1251

  QComboBox* separatorBox() const { return separator_; }
  QComboBox* quoteBox() const { return quote_; }
  QComboBox* encodingBox() const { return encoding_; }

 private:
  QComboBox* separator_ = nullptr;
  QComboBox* quote_ = nullptr;
  QComboBox* encoding_ = nullptr;
};

}  // namespace klonar::framework::ui
