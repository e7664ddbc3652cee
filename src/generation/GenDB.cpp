#include "generation/GenDB.h"

#include <filesystem>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "framework/Log.h"
#include "framework/Prompter.h"
#include "generation/CatalogueCommands.h"
#include "generation/CheckState.h"
#include "generation/DirectChannel.h"
#include "generation/ForeignKeys.h"
#include "generation/FullRun.h"
#include "generation/Generators.h"
#include "generation/LoadKeys.h"
#include "generation/LocalSource.h"
#include "generation/Planner.h"
#include "generation/ReaderProcess.h"
#include "generation/RunGuard.h"
#include "generation/ScriptRunner.h"
#include "generation/StatementExecutor.h"
#include "generation/TableCopier.h"
#include "generation/TriggersAndIndexes.h"
#include "generation/UpdateFiles.h"
#include "platform/MachineProfile.h"
#include "shell/CatalogueColumns.h"

namespace klonar::generation {
namespace {

const char* const kProjectsQuery = "select * from PROJECT";
const char* const kCatalogueQuery = "select * \r\nfrom TABLES\r\nwhere PROJECTID=:PROJECTID";
const char* const kFiltersQuery =
    "select * \r\nfrom TABLESFILTERS\r\nwhere (TableID=:TableID)\r\norder by TableFilterID";
const char* const kMaxProject = "select Max(ProjectID) ProjectID\r\nfrom PROJECT";
const char* const kMaxTable = "select Max(TableID) TableID\r\nfrom TABLES";
const char* const kMaxFilter =
    "select Max(TableFilterID)  MaxTableFilterID\r\nfrom TABLESFILTERS\r\nwhere (TableID=:TableID)";
const char* const kMaxScript = "select  Max(SCRIPTFILEID) SCRIPTFILEID\r\nfrom SCRIPTFILES";

}  // namespace

GenDB::GenDB(db::Connection& cnKlonar, RunServices& services)
    : cnKlonar_(cnKlonar),
      services_(services),
      passwords_(PasswordsPage::defaults(platform::MachineProfile::load())),
      projects_(cnKlonar),
      catalogue_(cnKlonar),
      filters_(cnKlonar),
      scripts_(cnKlonar),
      projectOrder_(services.prompter(), projects_, "PROJECTID"),
      catalogueOrder_(services.prompter(), catalogue_, "SORTTBL"),
      filterOrder_(services.prompter(), filters_, "TABLEFILTERID"),
      scriptOrder_(services.prompter(), scripts_, "SCRIPTORDERID") {
  useOptionsStore(GenerationOptions::defaultStorePath());
  readerProgram = ReaderProcess::program();
  reportDataSetError = [this](const Error& e) { services_.prompter().errorBox(e.text()); };
  bindHooks();
}

GenDB::~GenDB() = default;

void GenDB::useOptionsStore(const std::string& path) {
  restoreScriptPath = GenerationOptions::defaultRestoreScriptPath(path);
  journalFolder = std::filesystem::path(path).parent_path().string();
}

GenDB::Ordered::Ordered(framework::Prompter& prompter, db::DataSet& ds, const char* field)
    : order(prompter) {
  framework::GridColumn c;
  c.fieldName = field;
  c.sortMarker = framework::SortMarker::Down;
  c.sortIndex = 1;
  grid.columns.push_back(c);
  grid.dataSet = &ds;
  order.RefreshParams = true;
  unbind();
}

void GenDB::unbindGrids() {
  for (Ordered* o : {&projectOrder_, &catalogueOrder_, &filterOrder_, &scriptOrder_})
    o->unbind();
}

void GenDB::bindDataSetErrors(db::DataSet& ds) {
  auto report = [this](db::DataSet&, const Error& e) {
    if (reportDataSetError) reportDataSetError(e);
  };
  ds.onReconcileError = report;
  ds.onPostError = report;
  ds.onEditError = report;
  ds.onDeleteError = report;
  ds.afterPost = [](db::DataSet& d) { db::applyAfterChange(d); };
  ds.afterDelete = [](db::DataSet& d) { db::applyAfterChange(d); };
}

void GenDB::bindHooks() {
  for (db::DataSet* ds : {&projects_, &catalogue_, &filters_, &scripts_})
    bindDataSetErrors(*ds);

  projects_.afterOpen = [this](db::DataSet&) { projectChanged(); };
  projects_.afterScroll = [this](db::DataSet&) { projectChanged(); };
  // An inserted project is current at once (its catalogue is empty), and a cancelled one
  // gives the cursor's row back its catalogue.
  projects_.afterInsert = [this](db::DataSet&) { projectChanged(); };
  projects_.afterCancel = [this](db::DataSet&) { projectChanged(); };
  projects_.onNewRecord = [this](db::DataSet& ds) {
    ds["PROJECTID"].setInt(nextNumber(kMaxProject));
  };

  catalogue_.afterOpen = [this](db::DataSet& ds) {
    if (db::Field* gen = ds.findField("GENNAME")) {
      gen->onChange = [](db::Field& f) { f.dataSet()["PROCGENNAME"].setText("Proc" + f.asText()); };
    }
    catalogueRowChanged();
  };
  catalogue_.afterScroll = [this](db::DataSet&) {
    if (quietCatalogue_ > 0) {
      catalogueMoved_ = true;
      return;
    }
    catalogueRowChanged();
  };
  catalogue_.afterInsert = [this](db::DataSet&) { catalogueRowChanged(); };
  catalogue_.afterCancel = [this](db::DataSet&) { catalogueRowChanged(); };
  catalogue_.afterDelete = [this](db::DataSet& ds) {
    db::applyAfterChange(ds);
    catalogueRowChanged();
  };
  catalogue_.beforeInsert = [this](db::DataSet& ds) {
    rememberedSortTbl_ = ds.isEmpty() ? 0 : static_cast<int>(ds["SORTTBL"].value().toInt());
  };
  catalogue_.onNewRecord = [this](db::DataSet& ds) {
    ds["PROJECTID"].setInt(currentProjectId());
    for (const shell::CatalogueColumns::Column& c : shell::CatalogueColumns::all())
      if (c.initial) ds[c.field].setText(c.initial);
    ds["TABLEID"].setInt(nextNumber(kMaxTable));
    ds["SORTTBL"].setInt(rememberedSortTbl_);
  };

  filters_.onNewRecord = [this](db::DataSet& ds) {
    long long tableId = catalogue_.isActive() ? catalogue_["TABLEID"].value().toInt() : 0;
    ds["TABLEID"].setInt(tableId);
    ds["TABLEFILTERID"].setInt(nextNumber(kMaxFilter, "TableID", tableId));
  };

  scripts_.onNewRecord = [this](db::DataSet& ds) {
    long long id = nextNumber(kMaxScript);
    ds["SCRIPTFILEID"].setInt(id);
    ds["PROJECTID"].setInt(currentProjectId());
    ds["ISISPOLZ"].setText("Y");
    ds["SCRIPTORDERID"].setInt(id);
    // Runs after the copy, as its unticked box in the grid says; a null flag would make
    // it a script that no run selects.
    ds["BEFORECOPY"].setText("N");
  };
}

long long GenDB::nextNumber(const std::string& sql, const std::string& paramName,
                            long long paramValue) {
  db::Statement st(cnKlonar_);
  st.prepare(sql);
  if (!paramName.empty()) st.setParam(paramName, db::Value::integer(paramValue));
  st.execute();
  long long max = st.fetch() ? st.value(0).toInt() : 0;
  st.close();
  return max + 1;
}

bool GenDB::reopen(db::DataSet& ds, const std::string& base, Ordered& ordered) {
  ds.close();
  ds.setCommandText(base);
  return ordered.order.apply();
}

void GenDB::open() {
  if (!reopen(projects_, kProjectsQuery, projectOrder_)) throw Abort();
}

bool GenDB::selectProject(int projectId) {
  if (!projects_.isActive()) open();
  return projects_.locate("PROJECTID", db::Value::integer(projectId));
}

int GenDB::currentProjectId() const {
  if (!projects_.isActive() || projects_.isEmpty()) return 0;
  const db::Field* f = const_cast<db::DataSet&>(projects_).findField("PROJECTID");
  return f ? static_cast<int>(f->value().toInt()) : 0;
}

std::string GenDB::projectValue(std::string_view column) const {
  if (!projects_.isActive() || projects_.isEmpty()) return {};
  const db::Field* f = const_cast<db::DataSet&>(projects_).findField(column);
  return f ? f->asText() : std::string();
}

void GenDB::projectChanged() {
  catalogue_.close();
  catalogue_.setCommandText(kCatalogueQuery);
  catalogue_.setParam("PROJECTID",
                      projects_.isEmpty() ? db::Value() : db::Value::integer(currentProjectId()));
  catalogueOrder_.order.apply();
  selectScripts(ScriptSelection::All);
  refreshLabels();
}

void GenDB::catalogueRowChanged() {
  refreshLabels();
  filters_.close();
  filters_.setCommandText(kFiltersQuery);
  filters_.setParam("TableID", catalogue_.isActive() && !catalogue_.isEmpty()
                                   ? catalogue_["TABLEID"].value()
                                   : db::Value());
  filterOrder_.order.apply();
}

GenDB::QuietCatalogue::QuietCatalogue(GenDB& window) : w_(window) {
  ++w_.quietCatalogue_;
}

GenDB::QuietCatalogue::~QuietCatalogue() {
  if (--w_.quietCatalogue_ > 0 || !w_.catalogueMoved_) return;
  w_.catalogueMoved_ = false;
  try {
    w_.catalogueRowChanged();
  } catch (...) {
    // The filter list shows its own failures (the sort-and-filter component); nothing
    // more can be done for it here.
  }
}

void GenDB::refreshLabels() {
  labels_.projects = "Количество проектов: " + std::to_string(projects_.recordCount());
  labels_.tables = "Количество таблиц: " + std::to_string(catalogue_.recordCount());
  labels_.table = "Таблица: " + std::to_string(catalogue_.recNo());
  if (onLabels) onLabels(labels_);
}

// --- catalogue commands ------------------------------------------------------------------

void GenDB::moveTableUp() {
  CatalogueCommands(*this).moveTable(false);
}

void GenDB::moveTableDown() {
  CatalogueCommands(*this).moveTable(true);
}

void GenDB::setUsedFlagAll(std::string_view v) {
  CatalogueCommands(*this).setUsedFlagAll(v);
}

void GenDB::copyFlagToUsed(std::string_view sourceField) {
  CatalogueCommands(*this).copyFlagToUsed(sourceField);
}

void GenDB::setColumnFlagAll(db::DataSet& ds, std::string_view field, std::string_view v) {
  CatalogueCommands(*this).setColumnFlagAll(ds, field, v);
}

void GenDB::syncTableNames() {
  CatalogueCommands(*this).syncTableNames();
}

// --- run services ------------------------------------------------------------------------

void GenDB::connectSource() {
  services_.connectSource(projectValue("OLDALIASNAME"), passwords_.source);
}

void GenDB::connectRecipient() {
  services_.connectRecipient(projectValue("ALIASNAME"), passwords_.recipient);
}

// --- the run -----------------------------------------------------------------------------

void GenDB::run() {
  FullRun(*this).run();
}

void GenDB::recoverRecipient() {
  resetRun();
  connectRecipient();
  RunGuard guard(*this);
  guard.begin("восстановление по журналу, проект " + std::to_string(currentProjectId()));
  if (!guard.foundJournal())
    services_.plain("Незавершённого журнала запуска для новой базы данных " +
                    projectValue("ALIASNAME") + " нет: восстанавливать нечего.");
  disconnectRecipient();
  guard.end();
  services_.logCounters();
}

void GenDB::plan() {
  services_.ensureLog();
  services_.log().clear();
  Planner::report(*this, services_.log());
}

void GenDB::prepareRun() {
  FullRun(*this).prepareRun();
}

void GenDB::copyTables() {
  FullRun(*this).copyTables();
}

void GenDB::finishRun() {
  FullRun(*this).finishRun();
}

void GenDB::Convert(const std::string& table, const std::string& filter) {
  bool row = catalogue_.isActive() && !catalogue_.isEmpty();
  DirectChannel channel(services_, row ? catalogue_["TABLENAME"].asText() : std::string());
  LocalSource source(services_.cnSource);
  TableCopier(channel, source, services_.cnRecipient).Convert(table, filter);
}

// --- schema operations -------------------------------------------------------------------

void GenDB::executeStatement(const std::string& sql) {
  StatementExecutor(services_).executeStatement(sql);
}

long long GenDB::maxKeyValue() {
  return StatementExecutor(services_).maxKeyValue(catalogue_["TABLENAME"].asText(),
                                                  catalogue_["PRIMARYINDFIELD"].asText());
}

void GenDB::switchTrigger(const std::string& name, bool on) {
  TriggersAndIndexes(*this).switchObject(TriggersAndIndexes::Kind::Trigger, name, on);
}

void GenDB::switchTriggersOn() {
  TriggersAndIndexes(*this).switchAll(TriggersAndIndexes::Kind::Trigger, true);
}

void GenDB::switchTriggersOff() {
  TriggersAndIndexes(*this).switchAll(TriggersAndIndexes::Kind::Trigger, false);
}

void GenDB::switchIndex(const std::string& name, bool on) {
  TriggersAndIndexes(*this).switchObject(TriggersAndIndexes::Kind::Index, name, on);
}

void GenDB::switchIndexesOn() {
  TriggersAndIndexes(*this).switchAll(TriggersAndIndexes::Kind::Index, true);
}

void GenDB::switchIndexesOff() {
  TriggersAndIndexes(*this).switchAll(TriggersAndIndexes::Kind::Index, false);
}

void GenDB::dropForeignKeys() {
  ForeignKeys(*this).drop();
}

void GenDB::restoreForeignKeys() {
  ForeignKeys(*this).restore();
}

void GenDB::dropLoadKeys(const std::vector<std::string>& tables) {
  LoadKeys(*this).drop(tables);
}

void GenDB::restoreLoadKeys() {
  LoadKeys(*this).restore();
}

void GenDB::createCatalogueGenerators() {
  Generators(*this).create();
}

void GenDB::dropCatalogueGenerators() {
  Generators(*this).remove();
}

void GenDB::updateCatalogueGenerators() {
  Generators(*this).update();
}

void GenDB::createKeyTriggers() {
  Generators(*this).keyTrigger();
}

void GenDB::createLogTriggers() {
  Generators(*this).logTriggers();
}

template <typename F>
void GenDB::recipientCommand(F operation) {
  services_.ensureLog();
  connectRecipient();
  operation();
  disconnectRecipient();
}

void GenDB::enableAllTriggers() {
  recipientCommand([this] { switchTriggersOn(); });
}

void GenDB::disableAllTriggers() {
  recipientCommand([this] { switchTriggersOff(); });
}

void GenDB::enableAllIndexes() {
  recipientCommand([this] { switchIndexesOn(); });
}

void GenDB::disableAllIndexes() {
  recipientCommand([this] { switchIndexesOff(); });
}

void GenDB::createGenerators() {
  recipientCommand([this] { createCatalogueGenerators(); });
}

void GenDB::deleteGenerators() {
  recipientCommand([this] { dropCatalogueGenerators(); });
}

void GenDB::updateGenerators() {
  recipientCommand([this] { updateCatalogueGenerators(); });
}

// --- scripts -----------------------------------------------------------------------------

void GenDB::selectScripts(ScriptSelection mode) {
  ScriptRunner(*this).selectScripts(mode, scriptOrder_.order);
}

void GenDB::executeSelectedScripts() {
  ScriptRunner(*this).executeSelectedScripts();
}

void GenDB::executeCurrentScript() {
  ScriptRunner(*this).executeCurrentScript();
}

std::string GenDB::removeComments(const std::string& text) {
  return ScriptRunner(*this).removeComments(text);
}

void GenDB::runScript() {
  counters().ScriptErrorCount = 0;
  recipientCommand([this] { executeCurrentScript(); });
}

void GenDB::runAllScripts() {
  counters().ScriptErrorCount = 0;
  recipientCommand([this] {
    selectScripts(ScriptSelection::AfterCopy);
    executeSelectedScripts();
  });
  selectScripts(ScriptSelection::All);
}

void GenDB::synchroniseScripts() {
  ScriptRunner(*this).synchroniseScripts();
}

// --- update files and check-state files ----------------------------------------------

UpdateFiles& GenDB::updateFiles() {
  if (!updateFiles_) updateFiles_ = std::make_unique<UpdateFiles>(*this);
  return *updateFiles_;
}

bool GenDB::openRecipientTable(const std::string& table) {
  return updateFiles().openRecipientTable(table);
}

void GenDB::exportTable(const std::string& table) {
  (void)updateFiles().exportTable(table);
}

void GenDB::prepareImport() {
  updateFiles().prepareImport();
}

void GenDB::importTable(const std::string& table, const std::string& key) {
  updateFiles().importTable(table, key);
}

void GenDB::bindUpdater(const std::string& table, const std::string& key) {
  updateFiles().bindUpdater(table, key);
}

void GenDB::finishImport() {
  updateFiles().finishImport();
}

void GenDB::writeUpdateFile() {
  updateFiles().writeUpdateFile();
}

void GenDB::writeUpdateFiles() {
  updateFiles().writeUpdateFiles();
}

void GenDB::importUpdateFile() {
  updateFiles().importUpdateFile();
}

void GenDB::importUpdateFiles() {
  updateFiles().importUpdateFiles();
}

void GenDB::saveCheckState(db::DataSet& ds, std::string_view focusedField) {
  CheckState(services_.prompter(), services_.fileSystem())
      .save(ds, &ds == &scripts_ ? "SCRIPTFILEID" : "TABLEID", focusedField);
}

void GenDB::loadCheckState(db::DataSet& ds, std::string_view focusedField) {
  CheckState(services_.prompter(), services_.fileSystem())
      .load(ds, &ds == &scripts_ ? "SCRIPTFILEID" : "TABLEID", focusedField);
}

}  // namespace klonar::generation
