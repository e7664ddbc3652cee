#pragma once

#include "setup/wizard/SetupPage.h"

class QPlainTextEdit;

namespace klonar::setup {
class TInstall_Cli_Class;
}

namespace klonar::setup::wizard {

// The summary page "Просмотр копируемых данных": the copy list as read-only text.
class TfmViewCopyDatas : public SetupPage {
  Q_OBJECT

 public:
  explicit TfmViewCopyDatas(TInstall_Cli_Class& engine, QWidget* parent = nullptr);
  QPlainTextEdit* meInfo() const { return text_; }

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace klonar::setup::wizard
