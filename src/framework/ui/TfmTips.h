#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;

namespace klonar::platform {
class FileSystem;
}

namespace klonar::framework::ui {

// "Советы дня": the tips of a tips file (Windows-1251 text, one tip per non-blank line),
// one at a time, "Следующий совет" going round, "Закрыть" closing. A missing or empty file
// shows "Советов нет".
class TfmTips : public QDialog {
  Q_OBJECT

 public:
  TfmTips(const platform::FileSystem& fs, const std::string& path, QWidget* parent = nullptr);

  static std::vector<std::string> readTips(const platform::FileSystem& fs, const std::string& path);
  void next();
  QString tip() const;
  int tipCount() const { return static_cast<int>(tips_.size()); }

 private:
  void showTip();
  std::vector<std::string> tips_;
  int current_ = 0;
  QLabel* text_ = nullptr;
};

}  // namespace klonar::framework::ui
