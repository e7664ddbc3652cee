#pragma once

#include <QWidget>
#include <vector>

class QAbstractButton;
class QLabel;

namespace klonar::generation::ui {

// The strip under the pages of the generation window: the up and down glyph buttons of
// the catalogue, every command button of the window but the three of the page "Файлы
// скриптов" ("Хранимки" always disabled), each named as its component with its caption
// and hint, and under them the three labels that refreshLabels fills.
class CommandStrip : public QWidget {
  Q_OBJECT

 public:
  explicit CommandStrip(QWidget* parent = nullptr);

  // A button by component name ("sbCopy"), or null.
  QAbstractButton* button(const char* name) const;
  const std::vector<QAbstractButton*>& buttons() const { return buttons_; }
  // The labels "Количество проектов: ", "Количество таблиц: ", "Таблица: ".
  QLabel* label(int i) const { return labels_[i]; }
  void setLabels(const QString& projects, const QString& tables, const QString& table);

 private:
  std::vector<QAbstractButton*> buttons_;
  QLabel* labels_[3] = {};
};

}  // namespace klonar::generation::ui
