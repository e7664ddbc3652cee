#pragma once

namespace klonar::shell::ui {
class KlonarShell;
class TdmKlonars;
}  // namespace klonar::shell::ui

namespace klonar::generation::ui {

// Gives the commands "&Генерация базы данных" (acKlonarGenBD) and "&Копирование таблицы"
// (acKlonarCopyTable) of the action module their windows, TfmGenDB and TfmCopyTable, in
// the main frame over the metadata connection and the module's working connections, and
// "Пример проекта" (acKlonarSample) its work (runSampleProject). Both
// windows share those connections and the logins last set by a generation command. An
// installer of KlonarShell::Options::commandInstallers.
void installGenerationCommands(shell::ui::KlonarShell& shell, shell::ui::TdmKlonars& dmKlonars);

}  // namespace klonar::generation::ui
