#pragma once

class QCoreApplication;

namespace klonar::framework::ui {

// Qt's own texts in Russian, as the rest of the interface: the standard buttons ("Да",
// "Нет", "Отмена"), the file and folder dialogs, the context menus of edit fields. Loads
// Qt's Russian translation from Qt's translations folder (Debian's package
// qt6-translations-l10n) with the few texts it lacks, makes Russian the default locale
// (month and day names), and gives the file dialogs their Russian look (FileDialogLook).
class RussianInterface {
 public:
  // Returns whether the translation was found; without it Qt's texts stay English.
  static bool install(QCoreApplication& app);
};

}  // namespace klonar::framework::ui
