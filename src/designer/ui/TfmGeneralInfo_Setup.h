#pragma once

#include <memory>
#include <vector>

#include "framework/ui/TMDIChild.h"

class QPushButton;
class QTabWidget;

namespace klonar::designer {
class SetupProjects;
}

namespace klonar::designer::ui {

class DBEdit;
class ErrorHooks;

// "Основная информация": the selected project's GENERALINFO row in a fixed-size window
// with the tabs "Основное", "Папки", "Авторство" and "Тех-поддержка". Opening re-reads the
// row; a project without one gets a new row (its PROJECTID preset) to fill in. "Выбрать"
// posts the row (which applies it) and closes; "Отмена" discards what was not posted and
// closes; closing the window any other way posts the row as every document window does (a
// refused post keeps it open). SetupProjects must outlive the window.
class TfmGeneralInfo_Setup : public framework::ui::TMDIChild {
  Q_OBJECT

 public:
  explicit TfmGeneralInfo_Setup(SetupProjects& setup);
  ~TfmGeneralInfo_Setup() override;

  void OpenData() override;
  // "Выбрать": a refused post keeps the window open.
  void accept();
  // "Отмена".
  void reject();

  QTabWidget* pcMain() const { return pcMain_; }
  QPushButton* bbOk() const { return bbOk_; }
  QPushButton* bbCancel() const { return bbCancel_; }
  // The edits, in tab order.
  const std::vector<DBEdit*>& edits() const { return edits_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void addPage(const char* title, const std::vector<std::pair<const char*, const char*>>& fields);

  SetupProjects& setup_;
  std::unique_ptr<ErrorHooks> hooks_;
  QTabWidget* pcMain_ = nullptr;
  QPushButton* bbOk_ = nullptr;
  QPushButton* bbCancel_ = nullptr;
  std::vector<DBEdit*> edits_;
  bool typed_ = false;  // something was typed into an edit
};

}  // namespace klonar::designer::ui
