#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/DataSet.h"
#include "framework/GridDescription.h"
#include "framework/QueryOrder.h"
#include "generation/CopySchedule.h"
#include "generation/GenerationOptions.h"
#include "generation/PasswordsPage.h"
#include "generation/RunServices.h"

namespace klonar {
class Error;
}
namespace klonar::db {
class Connection;
}

namespace klonar::generation {

class RunJournal;
class UpdateFiles;

// Which scripts the script list holds (selectScripts).
enum class ScriptSelection { BeforeCopy, AfterCopy, All };

// The logic of the generation window TfmGenDB: its four datasets over the metadata
// connection (projects, the table catalogue of the current project, the filters of the
// current catalogue row, the scripts), the options, the page "Пароли", the foreign key
// list, and every command of the window. The window only shows it.
//
// Every dataset applies each post and delete to the metadata database at once; a refused
// change is reported (reportDataSetError), its dataset's pending changes are rolled back
// and the operation ends with Abort. Commands report through the services' log and
// counters; an unguarded failure throws Error, to be caught at the command's entry.
// cnKlonar and services must outlive the object.
class GenDB {
 public:
  GenDB(db::Connection& cnKlonar, RunServices& services);
  ~GenDB();
  GenDB(const GenDB&) = delete;
  GenDB& operator=(const GenDB&) = delete;

  // Opens the projects (ordered by their sort marking); the first project becomes current.
  void open();

  db::Connection& cnKlonar() { return cnKlonar_; }
  RunServices& services() { return services_; }
  RunCounters& counters() { return services_.counters; }
  GenerationOptions& options() { return options_; }
  PasswordsPage& passwords() { return passwords_; }

  db::DataSet& projects() { return projects_; }    // PROJECT
  db::DataSet& catalogue() { return catalogue_; }  // TABLES of the current project
  db::DataSet& filters() { return filters_; }      // TABLESFILTERS of the current row
  db::DataSet& scripts() { return scripts_; }      // SCRIPTFILES as last selected

  // The sort-and-filter components of the four grids: every (re)opening of a dataset goes
  // through its component, which adds the grid's column filters and ORDER BY. Each starts
  // bound to a grid description of its own whose one column carries the default marker
  // (PROJECTID, SORTTBL, TABLEFILTERID, SCRIPTORDERID ascending), so the order holds
  // without a window. A window binds its grids' descriptions instead and must call
  // unbindGrids() before its grids go.
  framework::QueryOrder& projectOrder() { return projectOrder_.order; }
  framework::QueryOrder& catalogueOrder() { return catalogueOrder_.order; }
  framework::QueryOrder& filterOrder() { return filterOrder_.order; }
  framework::QueryOrder& scriptOrder() { return scriptOrder_.order; }
  void unbindGrids();

  // Makes the project with that PROJECTID current; false when there is none.
  bool selectProject(int projectId);
  // The current project's PROJECTID (0 when there is none).
  int currentProjectId() const;
  // A column of the current project as stored ("" when null or no project).
  std::string projectValue(std::string_view column) const;

  // What happens when a project or a catalogue row becomes current (the datasets' scroll
  // events call them).
  void projectChanged();
  void catalogueRowChanged();
  // For as long as one lives, moving the catalogue's cursor does not reopen the filter
  // list (a query per row): for the walks that read the catalogue's own rows only. When
  // the last one goes, the filter list follows the row the cursor stands on, as if it had
  // followed every move.
  class QuietCatalogue {
   public:
    explicit QuietCatalogue(GenDB& window);
    ~QuietCatalogue();
    QuietCatalogue(const QuietCatalogue&) = delete;
    QuietCatalogue& operator=(const QuietCatalogue&) = delete;

   private:
    GenDB& w_;
  };

  // The three labels under the strip's buttons.
  struct Labels {
    std::string projects, tables, table;
  };
  void refreshLabels();
  const Labels& labels() const { return labels_; }
  std::function<void(const Labels&)> onLabels;
  // How refused dataset changes are reported; an error box with "%s: %s." unless set.
  std::function<void(const Error&)> reportDataSetError;

  // --- catalogue commands --------------------------------------------------------------
  void moveTableUp();
  void moveTableDown();
  void setUsedFlagAll(std::string_view v);
  void copyFlagToUsed(std::string_view sourceField);
  // On dataset ds (the catalogue, keyed by TABLEID, or the scripts, keyed by SCRIPTFILEID)
  // sets the check-box column field of every row to v. Nothing happens for an empty field
  // name or a column that is not a check-box column of that grid.
  void setColumnFlagAll(db::DataSet& ds, std::string_view field, std::string_view v);
  void syncTableNames();

  // --- run services (on the current project and the page "Пароли") ---------------------
  void resetRun() { services_.resetRun(); }
  void connectSource();
  void connectRecipient();
  void disconnectRecipient() { services_.disconnectRecipient(); }
  void logError(std::string_view text) { services_.logError(text); }

  // --- the generation run ---------------------------------------------------------------
  void run();
  // "План": the log cleared and shown, then the plan of the current project written to it.
  // Reads both databases and writes nothing anywhere.
  void plan();
  void prepareRun();
  void copyTables();
  void finishRun();
  // Copies table T with one filter into the recipient (record loop included).
  void Convert(const std::string& table, const std::string& filter);

  // --- schema operations on the recipient -----------------------------------------------
  void executeStatement(const std::string& sql);
  long long maxKeyValue();
  void switchTrigger(const std::string& name, bool on);
  void switchTriggersOn();
  void switchTriggersOff();
  void switchIndex(const std::string& name, bool on);
  void switchIndexesOn();
  void switchIndexesOff();
  void dropForeignKeys();
  void restoreForeignKeys();
  // The primary and unique keys built after the load (LoadKeys): dropped, of the tables
  // named, where no duplicate can reach them; re-created by restoreLoadKeys.
  void dropLoadKeys(const std::vector<std::string>& tables);
  void restoreLoadKeys();
  void createCatalogueGenerators();
  void dropCatalogueGenerators();
  void updateCatalogueGenerators();
  void createKeyTriggers();
  void createLogTriggers();
  // The ADD CONSTRAINT statements of the dropped foreign keys; nothing when no list exists.
  std::optional<std::vector<std::string>>& foreignKeyList() { return foreignKeyList_; }
  // How many statements of the list the last restoreForeignKeys re-created before it ended.
  size_t& foreignKeysRestored() { return foreignKeysRestored_; }
  // The ADD CONSTRAINT statements of the keys dropped for the load and not re-created yet.
  std::vector<std::string>& keyList() { return keyList_; }
  // The triggers (indexes) the last switchTriggersOff (switchIndexesOff) switched off, kept
  // until an switchTriggersOn (switchIndexesOn) has walked its whole list.
  std::vector<std::string>& triggersOff() { return triggersOff_; }
  std::vector<std::string>& indexesOff() { return indexesOff_; }
  // How many tables the run's copy phase copies at once (each through attachments of its
  // own) when the options make their order harmless: triggers switched off and foreign
  // keys dropped. Never more than the copies to make; 1 copies one table at a time;
  // kAutoJobs lets the copy choose from the tables' sizes (CopySchedule).
  static constexpr int kAutoJobs = 0;
  int copyJobs = kAutoJobs;
  // A copy of fewer rows than this (as the old database's statistics count them) is small:
  // it runs beside other small ones, and its table keeps its keys during the load.
  std::int64_t smallCopyRows = CopySchedule::kSmallCopy;
  // The program that reads the old database during the run's copy phase (ReaderProcess);
  // by default klonar-reader as installed beside this program; "" reads it in this
  // process.
  std::string readerProgram;
  // Where a run that cannot restore the new database appends the statements it left
  // undone (a native path); by default klonar-restore.sql beside the options store.
  std::string restoreScriptPath;
  // The folder of the run journals (a native path); by default the options store's.
  std::string journalFolder;
  // The journal of the generation or import in progress (RunGuard), null outside one: the
  // schema steps record in it what they change and mark what they undo.
  RunJournal* journal = nullptr;
  // The options store at path: the restore script and the journals go beside it.
  void useOptionsStore(const std::string& path);

  // "recover": the counters reset, the new database connected and held as a run holds it
  // (RunGuard), restored from the journal an unfinished run left for it (or a line saying
  // there is none), disconnected; what is still left undone goes to the restore script;
  // the counters. Throws Error when another run holds the database.
  void recoverRecipient();

  // Commands of the window: log shown, connectRecipient, the operation, disconnectRecipient.
  void enableAllTriggers();   // "Включить все триггеры"
  void disableAllTriggers();  // "Отключить все триггеры"
  void enableAllIndexes();    // "Включить все индексы"
  void disableAllIndexes();   // "Отключить все индексы"
  void createGenerators();    // "Создать генераторы"
  void deleteGenerators();    // "Удалить генераторы"
  void updateGenerators();    // "Обновить генератор"

  // --- scripts --------------------------------------------------------------------------
  void selectScripts(ScriptSelection mode);
  void executeSelectedScripts();
  void executeCurrentScript();
  // The text without its comments; an empty text after an error box.
  std::string removeComments(const std::string& text);
  void runScript();           // "Выполнить скрипт"
  void runAllScripts();       // "Выполнить все скрипты"
  void synchroniseScripts();  // "Синхронизировать скрипты"

  // --- update files and check-state files (UpdateFiles.h, CheckState.h) -----------------
  UpdateFiles& updateFiles();
  bool openRecipientTable(const std::string& table);
  void exportTable(const std::string& table);
  void prepareImport();
  void importTable(const std::string& table, const std::string& key);
  void bindUpdater(const std::string& table, const std::string& key);
  void finishImport();
  void writeUpdateFile();    // "Файл обновления"
  void writeUpdateFiles();   // "Создать файлы обновлений"
  void importUpdateFile();   // "Импортировать таблицу"
  void importUpdateFiles();  // "Импортировать все таблицы"
  // "Сохранить состояние галочек" / "Загрузить состояние галочек" of the grid over ds (the
  // catalogue, keyed by TABLEID, or the scripts, keyed by SCRIPTFILEID) on its focused
  // column's field ("" when the grid has none).
  void saveCheckState(db::DataSet& ds, std::string_view focusedField);
  void loadCheckState(db::DataSet& ds, std::string_view focusedField);

  // The remembered SORTTBL of the row that was current when a catalogue insert started.
  int rememberedSortTbl() const { return rememberedSortTbl_; }

 private:
  void bindHooks();
  void bindDataSetErrors(db::DataSet& ds);
  // A dataset's sort-and-filter component with the description it is bound to by default.
  struct Ordered {
    Ordered(framework::Prompter& prompter, db::DataSet& ds, const char* field);
    void unbind() { order.DBGridEh = &grid; }
    framework::GridDescription grid;
    framework::QueryOrder order;
  };
  // Closes ds, gives it the base text and lets its component add the grid's clauses and
  // open it; a statement the server refuses is shown by the component (false).
  static bool reopen(db::DataSet& ds, const std::string& base, Ordered& ordered);
  long long nextNumber(const std::string& sql, const std::string& paramName = {},
                       long long paramValue = 0);
  template <typename F>
  void recipientCommand(F operation);

  db::Connection& cnKlonar_;
  RunServices& services_;
  GenerationOptions options_;
  PasswordsPage passwords_;
  db::DataSet projects_, catalogue_, filters_, scripts_;
  Ordered projectOrder_, catalogueOrder_, filterOrder_, scriptOrder_;
  int rememberedSortTbl_ = 0;
  int quietCatalogue_ = 0;
  bool catalogueMoved_ = false;  // while quiet
  std::optional<std::vector<std::string>> foreignKeyList_;
  size_t foreignKeysRestored_ = 0;
  std::vector<std::string> keyList_;
  std::vector<std::string> triggersOff_, indexesOff_;
  Labels labels_;
  std::unique_ptr<UpdateFiles> updateFiles_;
};

}  // namespace klonar::generation
