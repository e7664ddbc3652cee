#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/SectionKeys.h"

namespace klonar::platform {
class FileSystem;
}
namespace klonar::db {
class Connection;
}

namespace klonar::framework {

class Prompter;
struct UserSettings;

// The settings store: per program and user, named sections of settings (window placements
// as key lists, grid states as whole texts). Store type 0 keeps them in a settings
// database (tables PROJECTS and SECTIONS, procedure DEL_INI_INFO), type 1 in an ini file.
//
// Callers set the type and the name, then run: connect, select program, select section,
// then read (read keys + read value, or read whole text) or write (write value + write
// keys, or write whole text), or delete section. The messages of the operations go to the
// prompter; server errors of an open store are not caught and reach the caller.
//
// A settings database that cannot be opened never stops a window: the store is then
// unavailable, says so once (which store and why), and until another store name is
// connected or "Переподключиться" succeeds every operation does nothing: reads give the
// defaults, writes store nothing.
//
// The program keeps one store from first use to the end; the prompter and the file system
// must outlive it.
class SettingsStore {
 public:
  enum Type { kDatabase = 0, kIniFile = 1 };

  SettingsStore(Prompter& prompter, platform::FileSystem& fs);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The store name: the settings database's path (type 0).
  void setStoreName(std::string name) { storeName_ = std::move(name); }
  const std::string& storeName() const { return storeName_; }
  void setStoreType(int type) { type_ = type == kIniFile ? kIniFile : kDatabase; }
  int storeType() const { return type_; }
  // The ini file of type 1; empty: the executable's name with the extension ".INI".
  void setIniFileName(std::string name) { iniFileName_ = std::move(name); }
  std::string iniPath() const;

  // The logged-in user, name and password as typed at login. The database is opened with
  // both transliterated; the user key of the stored rows is the name as typed (a single
  // blank when it is empty).
  void setUser(std::string userName, std::string password);
  std::string userKey() const;
  // The user settings (DefaultLoadUser, CanSaveTable); null when they do not exist. The
  // program's own userSets() by default; the object must outlive the store.
  void setUserSets(const UserSettings* sets) { userSets_ = sets; }
  const UserSettings* userSets() const { return userSets_; }

  // The store name chosen at login (IniDataBase of the database entry).
  void setLoginStoreName(std::string name) { loginStoreName_ = std::move(name); }
  const std::string& loginStoreName() const { return loginStoreName_; }
  // The store name of a saver: its own name when set, else the login's, else the
  // executable's name + "_ini" with the extension changed to ".GDB", without folder.
  std::string nameFor(std::string_view ownName, std::string_view exeName) const;

  // 1. Type 0: on first call creates the data module and opens its connection on the
  // store name (a blank name shows "Не указана база данных хранилища настроек!" first).
  // Later calls reuse it unchanged, whatever the name. When the database cannot be opened
  // the store becomes unavailable (see above) and shows unavailableText() once; a later
  // call with the same name stays unavailable without a word, one with another name tries
  // that store.
  void connect();
  // The store could not be opened; why (the error's "%s: %s." text), "" while available.
  bool unavailable() const { return unavailable_; }
  const std::string& failure() const { return failure_; }
  // The one message of an unavailable store.
  std::string unavailableText() const;
  // 2. Remembers the program; type 0 finds or inserts (ProjID = largest + 1) its PROJECTS
  // row for the user key.
  void selectProgram(std::string_view programName);
  // 3. Remembers the section (cut to 75 characters) and empties the key table. Type 0 reads
  // the user's row, else the row of DefaultLoadUser (for reading only: a first write
  // creates the user's own row), else starts a new row numbered largest SectionID of the
  // program and user + 1.
  void selectSection(std::string_view sectionName);
  // 4. Type 0: loads the section's text, as a key list, into the key table.
  void readKeys();
  // 5. Type 0: the key's value in the key table; type 1: the ini file's value; else def.
  std::string readValue(std::string_view ident, std::string_view def = {}) const;
  // 6. Type 0: the section's text, unchanged ("" when there is none). Type 1 keeps no
  // whole texts and gives "".
  std::string readText() const;
  // 7. Type 0: sets the key in the key table ("Не открыта таблица переменных!" when no
  // section is selected); type 1: writes the ini file at once.
  void writeValue(std::string_view ident, std::string_view value);
  // 8. Type 0: stores the key table as the section's text (the row is created if needed
  // and applied to the server at once).
  void writeKeys();
  // 9. Type 0: stores the text as the section's text. Type 1 keeps no whole texts.
  void writeText(std::string_view text);
  // 10. Deletes the current section of the user and program (type 0 through
  // DEL_INI_INFO; type 1 erases the ini section).
  void deleteSection();
  // Closes and reopens the settings connection with the same parameters (when it exists);
  // an unavailable store tries its database again (a failure is told again).
  void reconnect();

  // Where the store's messages go (the savers show theirs there too).
  Prompter& prompter() const { return prompter_; }
  bool hasModule() const { return module_ != nullptr; }
  // The settings connection (cnIni_DB), null before the first connect.
  db::Connection* connection();
  const std::string& programName() const { return programName_; }
  int projId() const { return projId_; }
  const std::string& sectionName() const { return sectionName_; }
  int sectionId() const { return sectionId_; }
  // The section has a row of the user's own.
  bool hasOwnRow() const { return ownRow_; }
  const SectionKeys& keys() const { return keys_; }

 private:
  struct TdmIni_DBs;
  bool requireModule();
  void postSectionText(const std::string& text);
  void openModule();

  Prompter& prompter_;
  platform::FileSystem& fs_;
  std::unique_ptr<TdmIni_DBs> module_;
  std::string storeName_;
  int type_ = kDatabase;
  std::string iniFileName_;
  std::string userName_;
  std::string password_;
  const UserSettings* userSets_;
  std::string loginStoreName_;
  // The store name that could not be opened, and why.
  bool unavailable_ = false;
  std::string failedStore_;
  std::string failure_;

  std::string programName_;
  int projId_ = 0;
  std::string sectionName_;
  int sectionId_ = 0;
  bool ownRow_ = false;
  bool keysOpen_ = false;
  std::string sectionText_;
  SectionKeys keys_;
};

}  // namespace klonar::framework
