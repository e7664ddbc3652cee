#pragma once

#include <string>

namespace klonar::framework {

// The user's rights as the shared framework reads them. The values are fixed in this
// system; nothing loads or changes them.
struct UserRights {
  // The grid state may be saved ("Сохранить состояние таблицы").
  bool CanSaveTable = true;
  // Whose settings a user without settings of his own starts from (the settings store).
  std::string DefaultLoadUser = "SYSDBA";
  // Rights of the field-list command; both off, so that command shows nothing.
  bool AdminStockar = false;
  bool AdminAllModuls = false;
};

}  // namespace klonar::framework
