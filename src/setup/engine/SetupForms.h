#pragma once

#include <optional>
#include <string>
#include <vector>

namespace klonar::setup {

class SetupEngine;

// Page results.
inline constexpr int kPageNext = 1;
inline constexpr int kPageBack = 2;

// The setup program's windows, as the engine calls them. The wizard's Qt pages implement
// it, the silent mode answers from its options, tests script it. Each page is shown
// modally, created anew, and returns kPageNext ("Далее >") or kPageBack ("< Назад", Esc,
// the title-bar close); "Прервать установку" throws klonar::Abort. Pages reach the
// engine's fields and tables through the engine they are given.
class SetupForms {
 public:
  enum class EndChoice { RestartNow, RestartLater };

  virtual ~SetupForms() = default;

  // The chooser "Файл установки" over the script names of the program's folder (several);
  // the chosen name, nothing when cancelled.
  virtual std::optional<std::string> chooseScript(const std::vector<std::string>& names) = 0;
  // Greeting "Начало установки программы" (no back button).
  virtual int hello(SetupEngine& engine) = 0;
  // Directories "Каталоги установки"; the engine has prepared mtDirInst, its first record
  // current. Each confirmed edit calls engine.confirmDirectoryEdit().
  virtual int directories(SetupEngine& engine) = 0;
  // Setup type "Типы установки": preselects engine.SetupType (maximal when 0) and, with
  // kPageNext, sets it from the choice.
  virtual int types(SetupEngine& engine) = 0;
  // User groups "Пользовательская установка": the Checked marks of mtGroups.
  virtual int userGroups(SetupEngine& engine) = 0;
  // Summary "Просмотр копируемых данных" with engine.summaryLines().
  virtual int summary(SetupEngine& engine) = 0;
  // End "Завершение установки".
  virtual EndChoice end(SetupEngine& engine) = 0;
  // The checks before the copy run refused it (their message box has been shown). True
  // goes back through the pages, as "< Назад" on the summary page does, so the user can
  // choose other folders or groups; false ends the program without installing.
  virtual bool goBackAfterRefusal(SetupEngine& engine) { return true; }
};

}  // namespace klonar::setup
