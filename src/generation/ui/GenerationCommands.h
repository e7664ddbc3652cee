#pragma once

namespace klonar::shell::ui {
class KlonarShell;
class TdmKlonars;
}  // namespace klonar::shell::ui

namespace klonar::generation::ui {

// Gives the action module the generation's run services with the two working connections
// (provide), and the commands "&Генерация базы данных" (acKlonarGenBD) and "&Копирование
// таблицы" (acKlonarCopyTable) their windows, TfmGenDB and TfmCopyTable, in the main frame
// over the metadata connection and those working connections, and "Пример проекта"
// (acKlonarSample) its work (runSampleProject). Both windows share those connections and
// the logins last set by a generation command. An installer of
// KlonarShell::Options::commandInstallers.
void installGenerationCommands(shell::ui::KlonarShell& shell, shell::ui::TdmKlonars& dmKlonars);

}  // namespace klonar::generation::ui
