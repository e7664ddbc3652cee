#pragma once

namespace klonar::shell::ui {
class KlonarShell;
}
namespace klonar::generation {
class RunServices;
}

namespace klonar::generation::ui {

// "Пример проекта": builds the sample generation project (generation::SampleProject) in
// the folder "sample" of the data folder and in the metadata database, then opens
// "Генерация базы данных" on it. When the sample is there already it asks whether to
// build it anew: "Да" rebuilds it (the new database loses what a run copied into it), "Нет"
// opens the window on the sample as it is. Does nothing while a generation command runs;
// without a metadata connection it says so. The working connections of `run` are closed
// first, so that the sample's databases can be dropped.
void runSampleProject(shell::ui::KlonarShell& shell, RunServices& run);

}  // namespace klonar::generation::ui
