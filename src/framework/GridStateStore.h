#pragma once

#include <functional>
#include <string>

#include "framework/GridDescription.h"
#include "framework/TMyEhGridRepozitor_Collection.h"

namespace klonar::framework {

class SettingsStore;

// Keeps a data grid's state (row lines, frozen columns, footer, filter row, and per column
// width, caption, sort marker, visibility, auto size) in the settings store as the XML text
// of a TMyEhGridRepozitor_Collection.
//
// Section: the owner form's class name + "." + the grid's name, unless IniSection is set;
// a non-blank RazdelIniSection adds "[" + RazdelIniSection + "]". Program: the executable's
// file name. The store (and its prompter, which shows the messages of a restore) must
// outlive the saver.
class GridStateStore {
 public:
  explicit GridStateStore(SettingsStore& store, std::string programName = {});

  std::string IniFileName;  // the store name; empty: the login's (see SettingsStore::nameFor)
  std::string IniSection;
  int IniType = 0;
  std::string RazdelIniSection;
  // Called for every column title after a restore (a window may translate captions).
  std::function<void(GridColumn&)> OnTitleProp;

  std::string section(const GridDescription& grid) const;

  // The grid's state as stored.
  static TMyEhGridRepozitor_Collection collect(const GridDescription& grid);
  // Applies a stored state to the grid. Nothing changes when the state has no column
  // entry. A stored field the grid no longer has shows the error "Поле в таблице не
  // найдено!" and then the field's name, and that entry is skipped; the rest still applies.
  void apply(const TMyEhGridRepozitor_Collection& state, GridDescription& grid) const;

  // Reads the stored state and applies it, once per saver (a window restores each grid once,
  // when it opens its data). Returns false when it had already restored.
  bool restore(GridDescription& grid);
  // Stores the grid's state now ("Сохранить состояние таблицы") when the user's right
  // CanSaveTable is set; returns whether it stored.
  bool save(const GridDescription& grid);
  // Automatic saving at window close: as save(), and only when the user setting
  // AvtoSavePropTable is on.
  bool saveAtClose(const GridDescription& grid);
  // "Восстановить состояние таблицы": deletes the stored state and tells the user that the
  // grid starts in its original form next time.
  void deleteState(const GridDescription& grid);

 private:
  void open(const GridDescription& grid);
  SettingsStore& store_;
  std::string programName_;
  bool restored_ = false;
};

}  // namespace klonar::framework
