#pragma once

#include <QWidget>
#include <vector>

class QCheckBox;

namespace klonar::generation {
struct GenerationOptions;
}

namespace klonar::generation::ui {

// The option check boxes of the page "Проекты", one per option in panel order, each named
// as its component and captioned as the option ("Отключать все ограничения по первичным
// ключам" is never shown). A box writes its option as it is toggled. The options must
// outlive the panel.
class OptionsPanel : public QWidget {
  Q_OBJECT

 public:
  explicit OptionsPanel(GenerationOptions& options, QWidget* parent = nullptr);

  // Sets every box from the options.
  void refresh();
  // The box of a component name, or null.
  QCheckBox* box(const char* name) const;

 private:
  GenerationOptions& options_;
  std::vector<QCheckBox*> boxes_;
};

}  // namespace klonar::generation::ui
