#include "generation/ui/TfmGenDB.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cctype>
#include <filesystem>

#include "base/IniFile.h"
#include "db/DataSet.h"
#include "framework/MistakeSentences.h"
#include "framework/Prompter.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/UiServices.h"
#include "generation/GenDB.h"
#include "generation/RunServices.h"
#include "generation/ui/CheckColumnMenu.h"
#include "generation/ui/CommandRunner.h"
#include "generation/ui/CommandStrip.h"
#include "generation/ui/GenColumns.h"
#include "generation/ui/GenGrid.h"
#include "generation/ui/OptionsPanel.h"
#include "generation/ui/PasswordsTab.h"
#include "generation/ui/ProjectsTab.h"
#include "generation/ui/ScriptsTab.h"
#include "platform/FileSystem.h"

namespace klonar::generation::ui {

using framework::ui::qs;
using framework::ui::ss;
using framework::ui::uiPrompter;

namespace {

const char* const kDatabaseFilter = "InterBase|*.gdb|Все файлы|*.*";
// The project current when the window last closed, with the metadata database it is of,
// in the options store.
const char* const kLastProject = "LastProject";
const char* const kLastProjectDatabase = "LastProjectDatabase";
const char* const kScriptFilter = "SQL-скрипт|*.sql|Все файлы|*.*";

// Where a dialog starts for a value: a path of the system's form with a drive is mapped to
// its native place; anything else (a native path, a server path) is taken as it stands.
std::string dialogStart(const QString& value) {
  std::string v = ss(value);
  if (v.size() >= 2 && std::isalpha(static_cast<unsigned char>(v[0])) && v[1] == ':')
    return framework::ui::uiFileSystem().native(v).string();
  return v;
}

}  // namespace

TfmGenDB::TfmGenDB(db::Connection& cnKlonar, RunServices& services, std::string optionsFile)
    : gen_(std::make_unique<GenDB>(cnKlonar, services)),
      optionsFile_(optionsFile.empty() ? GenerationOptions::defaultStorePath()
                                       : std::move(optionsFile)) {
  setWindowTitle(QStringLiteral("Генерация базы данных"));
  IniFile store(optionsFile_);
  gen_->options().restoreKept(store);
  if (store.readString(GenerationOptions::kSection, kLastProjectDatabase, "") ==
      cnKlonar.param("Database"))
    lastProject_ = static_cast<int>(store.readInt(GenerationOptions::kSection, kLastProject, 0));
  gen_->useOptionsStore(optionsFile_);
  // An ordinary mistake in a grid is told by its sentence, naming the column as shown.
  gen_->reportDataSetError = [this, &services](const Error& e) {
    std::optional<std::string> sentence = framework::MistakeSentences::of(
        e, [this](std::string_view field) { return columnCaption(nullptr, field); });
    services.prompter().errorBox(sentence ? *sentence : e.text());
  };
  build();
  wireCommands();
  gen_->onLabels = [this](const GenDB::Labels& l) {
    strip_->setLabels(qs(l.projects), qs(l.tables), qs(l.table));
  };
  resize(1000, 700);
}

TfmGenDB::~TfmGenDB() {
  gen_->unbindGrids();
  for (GenGrid* g : {deProjects(), deTables(), deFilters(), deScripts()})
    g->unbind();
}

void TfmGenDB::build() {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pcPages");
  projects_ = new ProjectsTab(gen_->options());
  passwords_ = new PasswordsTab(gen_->passwords());
  filters_ = new GenGrid("deFilters", QStringLiteral("Фильтр таблицы"), GenColumns::filters());
  scripts_ = new ScriptsTab;
  tabs_->addTab(projects_, QStringLiteral("Проекты"));
  tabs_->addTab(passwords_, QStringLiteral("Пароли"));
  tabs_->addTab(filters_, QStringLiteral("Фильтр таблицы"));
  tabs_->addTab(scripts_, QStringLiteral("Файлы скриптов"));
  strip_ = new CommandStrip(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(tabs_, 1);
  layout->addWidget(strip_);

  tablesMenu_ = new CheckColumnMenu(this);
  scriptsMenu_ = new CheckColumnMenu(this);
  deTables()->checkMenu = tablesMenu_;
  deScripts()->checkMenu = scriptsMenu_;
  for (GenGrid* g : {deProjects(), deScripts()})
    g->onEditButton = [this](EditButton kind, const QString& current) {
      return chooseValue(kind, current);
    };
}

GenGrid* TfmGenDB::deProjects() const {
  return projects_->deProjects();
}

GenGrid* TfmGenDB::deTables() const {
  return projects_->deTables();
}

GenGrid* TfmGenDB::deScripts() const {
  return scripts_->deScripts();
}

QAbstractButton* TfmGenDB::button(const char* name) const {
  if (QAbstractButton* b = strip_->button(name)) return b;
  return scripts_->findChild<QAbstractButton*>(name);
}

void TfmGenDB::wireCommands() {
  GenDB& g = *gen_;
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"sbPrevTbl", [&g] { g.moveTableUp(); }},
      {"sbNextTbl", [&g] { g.moveTableDown(); }},
      {"sbCopy", [&g] { g.run(); }},
      {"sbPlan", [&g] { g.plan(); }},
      {"sbActiveAllTrigger", [&g] { g.enableAllTriggers(); }},
      {"sbNoActiveAllTrigger", [&g] { g.disableAllTriggers(); }},
      {"sbActiveAllIndex", [&g] { g.enableAllIndexes(); }},
      {"sbNoActiveAllIndex", [&g] { g.disableAllIndexes(); }},
      {"sbCreateGenerator", [&g] { g.createGenerators(); }},
      {"sbDeleteGenerat", [&g] { g.deleteGenerators(); }},
      {"sbAlterGenerat", [&g] { g.updateGenerators(); }},
      {"sbCheckAll", [&g] { g.setUsedFlagAll("Y"); }},
      {"sbUnCheck", [&g] { g.setUsedFlagAll("N"); }},
      {"sbSetIsp_Update", [&g] { g.copyFlagToUsed("ISUPDATEDATA"); }},
      {"sbIsh_My", [&g] { g.copyFlagToUsed("ISMYDATA"); }},
      {"sbCreateFUpdate", [&g] { g.writeUpdateFile(); }},
      {"sbCreateFileUpdates", [&g] { g.writeUpdateFiles(); }},
      {"sbImportTable", [&g] { g.importUpdateFile(); }},
      {"sbImportAllTable", [&g] { g.importUpdateFiles(); }},
      {"sbSinhronizeSpisokTables", [&g] { g.syncTableNames(); }},
      {"sbExecScripts", [&g] { g.runScript(); }},
      {"sbExecAllScripts", [&g] { g.runAllScripts(); }},
      {"sbSynhronizeScr", [&g] { g.synchroniseScripts(); }},
  };
  for (const auto& [name, command] : commands) {
    QAbstractButton* b = button(name);
    connect(b, &QAbstractButton::clicked, this, [this, command] { runCommand(command); });
  }
  wireCheckMenu(tablesMenu_, deTables(), false);
  wireCheckMenu(scriptsMenu_, deScripts(), true);
}

void TfmGenDB::wireCheckMenu(CheckColumnMenu* menu, GenGrid* grid, bool scripts) {
  auto dataSet = [this, scripts]() -> db::DataSet& {
    return scripts ? gen_->scripts() : gen_->catalogue();
  };
  menu->onSetAll = [this, grid, dataSet](const std::string& v) {
    runCommand([this, grid, dataSet, v] {
      gen_->setColumnFlagAll(dataSet(), grid->currentFieldName(), v);
    });
  };
  menu->onSave = [this, grid, dataSet] {
    runCommand(
        [this, grid, dataSet] { gen_->saveCheckState(dataSet(), grid->currentFieldName()); });
  };
  menu->onLoad = [this, grid, dataSet] {
    runCommand(
        [this, grid, dataSet] { gen_->loadCheckState(dataSet(), grid->currentFieldName()); });
  };
}

bool TfmGenDB::runCommand(const std::function<void()>& command) {
  return CommandRunner::run({tabs_, strip_}, command, &gen_->services().log());
}

void TfmGenDB::OpenData() {
  TMDIChild::OpenData();
  deProjects()->bind(gen_->projects(), gen_->projectOrder());
  deTables()->bind(gen_->catalogue(), gen_->catalogueOrder());
  deFilters()->bind(gen_->filters(), gen_->filterOrder());
  deScripts()->bind(gen_->scripts(), gen_->scriptOrder());
  gen_->open();
  for (GenGrid* g : {deProjects(), deTables(), deFilters(), deScripts()})
    g->layoutColumns();
  // The stored grid states may sort otherwise than the defaults: the projects reopen, and
  // with them the catalogue, its filters and the scripts.
  gen_->projectOrder().apply();
  // The window goes on with the project last used (the first one when it is gone).
  if (lastProject_ > 0) gen_->selectProject(lastProject_);
}

std::optional<QString> TfmGenDB::chooseValue(EditButton kind, const QString& current) {
  framework::Prompter& prompter = uiPrompter();
  if (kind == EditButton::Folder) {
    std::optional<std::string> folder = prompter.chooseFolder(dialogStart(current), "");
    if (!folder) return std::nullopt;
    return qs(*folder);
  }
  framework::FileChoice choice;
  choice.initialPath = dialogStart(current);
  choice.filter = kind == EditButton::Script ? kScriptFilter : kDatabaseFilter;
  if (kind == EditButton::Database) choice.defaultExtension = "*.gdb";
  std::optional<framework::ChosenFile> file = prompter.chooseOpenFile(choice);
  if (!file) return std::nullopt;
  return qs(file->path);
}

void TfmGenDB::saveOptions() {
  IniFile store(optionsFile_);
  gen_->options().saveKept(store);
  if (int project = gen_->currentProjectId(); project > 0) {
    store.writeInt(GenerationOptions::kSection, kLastProject, project);
    store.writeString(GenerationOptions::kSection, kLastProjectDatabase,
                      gen_->cnKlonar().param("Database"));
  }
  std::filesystem::create_directories(std::filesystem::path(optionsFile_).parent_path());
  store.save();
}

void TfmGenDB::closing() {
  for (GenGrid* g : {deProjects(), deTables(), deFilters(), deScripts()}) {
    g->postPending();
    g->saveAtClose();
  }
  framework::ui::guarded(uiPrompter(), [this] { saveOptions(); });
}

void TfmGenDB::closeEvent(QCloseEvent* event) {
  if (CommandRunner::running()) {
    event->ignore();
    return;
  }
  TMDIChild::closeEvent(event);
}

}  // namespace klonar::generation::ui
