#pragma once

#include <cstdint>

namespace klonar::setup {

class SetupEngine;

// What a page of the wizard ended with: "Далее >", or "< Назад" (Esc, the title-bar close).
enum class PageResult { Next = 1, Back = 2 };

// The numbers of the script's "[Dialogs]" entries that switch a page on; other numbers
// have no page and are ignored.
enum class DialogId { Hello = 1, Directories = 6, Types = 7, Summary = 9 };

// The setup types of the type page: which groups' files the copy list takes.
enum class SetupType : std::uint32_t {
  None = 0,  // not chosen yet: only the modules are copied
  Maximal = 1,
  Typical = 2,
  Minimal = 3,
  Custom = 4,  // the groups the user checks on the user groups page
};

// The wizard's positions, in their order. The first five are pages the setup forms show
// (SetupForms::showPage); each is created anew, shown modally, and "Прервать установку"
// on it throws klonar::Abort.
enum class WizardPage {
  // "Начало установки программы", without a back button.
  Hello,
  // "Каталоги установки": the engine has prepared mtDirInst, its first record current;
  // each confirmed edit calls engine.confirmDirectoryEdit().
  Directories,
  // "Типы установки": preselects engine.setupType() (maximal while none is chosen) and,
  // left by "Далее >", chooses the selected type.
  Types,
  // "Пользовательская установка": the Checked marks of mtGroups.
  UserGroups,
  // "Просмотр копируемых данных" with engine.summaryLines().
  Summary,
  // The copy run in its log window.
  CopyRun,
  // "Завершение установки" (SetupForms::end).
  End,
};

// One row of the wizard's page table: when its page is shown, the engine's step that
// shows it, and what leaving it by "Далее >" does. A page that is not shown passes the
// last result on, so the wizard goes over it in the direction it was moving.
struct WizardStep {
  WizardPage page;
  // A short name of the page, as a log or a test names it.
  const char* name;
  bool (*shown)(SetupEngine& engine);
  PageResult (*show)(SetupEngine& engine);
  // Before the next position is entered; false refuses to go on (its message box shown):
  // the setup forms decide whether the user goes back through the pages or the run ends.
  // Null: nothing to do.
  bool (*next)(SetupEngine& engine);
};

}  // namespace klonar::setup
