#pragma once

#include <QWidget>
#include <cstdint>
#include <string_view>

class QLabel;
class QProgressBar;

namespace klonar::shell::ui {

// The main window's status-bar copy of the log window's two bars, so that a long command
// shows how far it is wherever the user looks: the part bar (records of the table, bytes
// of the file) and the whole bar ("N из M" tables or files), each after its title. Hidden
// unless the log's bars are shown.
class StatusProgress : public QWidget {
  Q_OBJECT

 public:
  explicit StatusProgress(QWidget* parent = nullptr);

  void setTitles(std::string_view part, std::string_view whole);
  void setPart(std::int64_t position, std::int64_t max);
  void setWholeMax(std::int64_t max);
  void stepWhole();
  void resetWhole();

  QProgressBar* part() const { return part_; }
  QProgressBar* whole() const { return whole_; }

 private:
  QLabel* partTitle_ = nullptr;
  QLabel* wholeTitle_ = nullptr;
  QProgressBar* part_ = nullptr;
  QProgressBar* whole_ = nullptr;
};

}  // namespace klonar::shell::ui
