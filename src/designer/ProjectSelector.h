#pragma once

namespace klonar::designer {

class SetupProjects;

// The project selection window as the builder sees it: shown modally over the project list
// of SetupProjects (which it reopens), it leaves the chosen project current either way.
class ProjectSelector {
 public:
  virtual ~ProjectSelector() = default;
  // True when the window closed with "Выбрать" (OK).
  virtual bool selectProject(SetupProjects& setup) = 0;
};

}  // namespace klonar::designer
