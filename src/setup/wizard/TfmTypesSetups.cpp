#include "setup/wizard/TfmTypesSetups.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "setup/engine/SetupEngine.h"

namespace klonar::setup::wizard {

TfmTypesSetups::TfmTypesSetups(SetupEngine& engine, QWidget* parent)
    : SetupPage(QStringLiteral("Типы установки"), parent), engine_(engine) {
  setFixedSize(426, 176);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(6, 4, 4, 4);
  const char* const captions[4][2] = {
      {"Максимальная установка",
       "Устанавливаются все компоненты системы, вся документация, все файлы."},
      {"Типичная установка",
       "Устанавливаются те компоненты, которые необходимы для работы системы."},
      {"Минимальная установка", "Устанавливаются минимальное количество компонентов."},
      {"Пользовательская установка", "Устанавливаются те компоненты, коорые укажет пользователь."},
  };
  for (int i = 0; i < 4; ++i) {
    buttons_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(captions[i][0]), this);
    buttons_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("rbType%1").arg(i + 1));
    layout->addWidget(buttons_[static_cast<size_t>(i)]);
    auto* description = new QLabel(QString::fromUtf8(captions[i][1]), this);
    description->setIndent(18);
    layout->addWidget(description);
  }
  button(engine.setupType() == SetupType::None ? SetupType::Maximal : engine.setupType())
      ->setChecked(true);
  layout->addStretch();
  layout->addLayout(makeButtons(WithBack | WithAbort));
}

SetupType TfmTypesSetups::selectedType() const {
  for (int i = 0; i < 4; ++i)
    if (buttons_[static_cast<size_t>(i)]->isChecked()) return static_cast<SetupType>(i + 1);
  return SetupType::Maximal;
}

void TfmTypesSetups::keepChoice() {
  engine_.chooseSetupType(selectedType());
}

}  // namespace klonar::setup::wizard
