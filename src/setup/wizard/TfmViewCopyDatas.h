#pragma once

#include "setup/wizard/SetupPage.h"

class QLabel;
class QPlainTextEdit;

namespace klonar::setup {
class SetupEngine;
}

namespace klonar::setup::wizard {

// The summary page "Просмотр копируемых данных": the copy list as read-only text, and below
// it the number of records, always in sight.
class TfmViewCopyDatas : public SetupPage {
  Q_OBJECT

 public:
  explicit TfmViewCopyDatas(SetupEngine& engine, QWidget* parent = nullptr);
  QPlainTextEdit* meInfo() const { return text_; }
  QLabel* lbTotal() const { return lbTotal_; }

 private:
  QPlainTextEdit* text_ = nullptr;
  QLabel* lbTotal_ = nullptr;
};

}  // namespace klonar::setup::wizard
