#pragma once

#include <QWidget>

class QSplitter;

namespace klonar::generation {
struct GenerationOptions;
}

namespace klonar::generation::ui {

class GenGrid;
class OptionsPanel;

// The page "Проекты": the project grid over the catalogue grid with a splitter between
// them, and the option check boxes under them. The options must outlive the page.
class ProjectsTab : public QWidget {
  Q_OBJECT

 public:
  explicit ProjectsTab(GenerationOptions& options, QWidget* parent = nullptr);

  GenGrid* deProjects() const { return projects_; }
  GenGrid* deTables() const { return tables_; }
  OptionsPanel* options() const { return options_; }
  QSplitter* splitter() const { return splitter_; }

 private:
  GenGrid* projects_;
  GenGrid* tables_;
  OptionsPanel* options_;
  QSplitter* splitter_;
};

}  // namespace klonar::generation::ui
