#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "install_common/FileCopy.h"
#include "install_common/InstallScript.h"
#include "install_common/TagData.h"
#include "install_common/TagExpansions.h"
#include "platform/FolderLock.h"
#include "setup/engine/EngineTables.h"
#include "setup/engine/InstallJournal.h"
#include "setup/engine/InstallManifest.h"
#include "setup/engine/RecordingFileSystem.h"
#include "setup/engine/SetupForms.h"
#include "setup/engine/SetupLogWindow.h"
#include "setup/engine/WizardPages.h"
#include "setup/engine/WorkingFolderFileSystem.h"

namespace klonar::framework {
class Events;
class Prompter;
}  // namespace klonar::framework

namespace klonar::platform {
class FileSystem;
class MachineRegistry;
class RestartRequest;
}  // namespace klonar::platform

namespace klonar::setup {

// What the engine works with. Everything must outlive the engine.
struct SetupServices {
  // Every path goes through it; relative paths are relative to workingFolder. The engine
  // writes only on its mapped drives.
  platform::FileSystem& fileSystem;
  // Message boxes and questions (showError, the database server question).
  framework::Prompter& prompter;
  // Pending interface events during the copy run and while a started program runs;
  // cancelled() means the application is terminating.
  framework::Events& events;
  // The registry keys and the Windows and system folders.
  platform::MachineRegistry& registry;
  platform::RestartRequest& restart;
  SetupForms& forms;
  // Creates the stand-alone log window of the copy run.
  std::function<std::unique_ptr<SetupLogWindow>()> createLogWindow;
  // The folder of the setup program's executable and the current working folder, in the
  // system's form.
  std::string programFolder;
  std::string workingFolder;
};

// The setup engine: finds the script beside the program, loads it into its tables
// (EngineTables), leads through the wizard, works out the target folders and installs.
// Errors that the engine does not handle (a script that cannot be read, a bad number, a
// field key without an open record, the setup log, the installed-files list or the
// manifest that cannot be saved) leave run as klonar::Error; the caller shows it and ends
// the program.
//
// Every target must lie on a mapped drive of the file system (".." never climbs above a
// drive's root, a path rooted without a drive is on the working folder's drive): anything
// else is refused as an invalid path and counted like any failed step. What the copy run
// writes is recorded in the manifest beside the installed-files list.
class SetupEngine : private install::TagData {
 public:
  // What the script's "[General Information]" says of the product.
  using Product = install::ScriptGeneralInfo;
  // The folders the targets are worked out from: this machine's, found when the directory
  // page is entered (findSystemFolders), and the backup folder of this run, chosen when it
  // is left. Empty until found.
  struct Folders {
    std::string defaultInstall;  // "c:\" + DefaultCatalogName
    std::string databaseServer;  // the database server's root folder, "{INTERBASEDIR}"
    std::string windows, system;
    // The user's shell folders.
    std::string programs, startup, desktop, startMenu;
    // Where this run moves the old versions of its targets, in directory form.
    std::string backup;
  };

  explicit SetupEngine(SetupServices services);
  ~SetupEngine() override;
  SetupEngine(const SetupEngine&) = delete;
  SetupEngine& operator=(const SetupEngine&) = delete;

  // --- what the engine knows -----------------------------------------------------------
  const Product& product() const { return product_; }
  const Folders& folders() const { return folders_; }
  // Replaces the folders known so far (findSystemFolders keeps those it cannot find).
  void setFolders(Folders folders) { folders_ = std::move(folders); }
  // The type page's choice; None until it is made.
  SetupType setupType() const { return choices_.type; }
  void chooseSetupType(SetupType type) { choices_.type = type; }
  // The script chosen, as loadScript was given it.
  const std::string& scriptPath() const { return progress_.scriptPath; }
  // The failures the copy run counted.
  int installErrors() const { return progress_.installErrors; }
  // The error boxes shown so far (each reports a failure to the user).
  int errorBoxesShown() const { return progress_.errorBoxesShown; }

  // --- the run -------------------------------------------------------------------------
  // The last page result is Next; creates the tables; selectScript; when it chose one:
  // loadScript and runWizard; destroys the tables in every case.
  void run();
  // Finds the "*.isr" files of the program's folder: none gives the error box
  // "Файлов установки не найдено!" and nothing; one is taken; several go to the chooser.
  // The chosen script's path.
  std::optional<std::string> selectScript();
  // Reads the script into the product and the tables (by the reading rules of the
  // installer core's script reader). A section that is absent leaves its table closed.
  void loadScript(const std::string& path);

  // --- the wizard ----------------------------------------------------------------------
  // Goes through the page table (wizardSteps) from its first position: "Далее >" runs the
  // position's next step and enters the following one, "< Назад" the one before; "< Назад"
  // on the first position shown ends the wizard without installing.
  void runWizard();
  // The page table, in wizard order.
  static const std::vector<WizardStep>& wizardSteps();
  // A page's short name in the page table.
  static const char* pageName(WizardPage page);
  // Shows a page through the setup forms.
  PageResult showPage(WizardPage page);
  // The directory page's step: finds the system folders, fills the directory defaults
  // into the grid, shows the page, and confirms an edit left pending by "Далее >".
  PageResult showDirectoryPage();
  // True when mtDialogs holds a record with this ID.
  bool dialogSwitchedOn(DialogId id);
  // The summary page's text.
  std::vector<std::string> summaryLines();
  // The directory page's confirmation of the current mtDirInst record: store its pending
  // change, storeEditedDirectory, recomputeDirectories, the same entry current again.
  // An entry whose path the user set to something other than what its DirectoryName gives
  // keeps that path from then on (until the page is entered again); every other entry
  // follows the entries its DirectoryName names, in the grid and in the targets alike. A
  // pending edit when the page is left forward is confirmed too, so the copy list, the
  // summary and the ini files take the paths the page showed last.
  void confirmDirectoryEdit();

  // --- system folders and directories --------------------------------------------------
  // The database server's folder (offering its installer when it is not registered), the
  // shell folders and the Windows and system folders, from the machine's registry.
  void findSystemFolders();
  // Every grid entry's path from its DirectoryName over the defaults, except the entries
  // the user set on the page; the defaults (what the targets expand with) take the same
  // paths once they are filled.
  void recomputeDirectories();
  void fillDirectoryDefaults();
  void applyDefaultsToGrid();
  std::string expandGridDirectoryTags(const std::string& skipName, const std::string& text,
                                      const std::string& fallback);
  // The directory tags of the defaults in the value: expandDirectoryTags(" ", value, value).
  std::string expand(const std::string& value);

  // --- installing ----------------------------------------------------------------------
  // The copy list from the modules and, by the setup type and the groups' flags, the files.
  void buildCopyList();

  // The tables: they exist from run's start to its end (or after createTables).
  EngineTables& tables() { return *tables_; }
  bool hasTables() const { return tables_ != nullptr; }
  void createTables();
  const SetupServices& services() const { return services_; }

 private:
  // What the user chose on the pages.
  struct Choices {
    SetupType type = SetupType::None;
    // The ValueNames whose grid paths the user set on the directory page.
    std::set<std::string> userSetDirectories;
  };
  // Where the run stands.
  struct Progress {
    std::string scriptPath;
    PageResult lastResult = PageResult::Next;
    int installErrors = 0;
    int errorBoxesShown = 0;
  };

  void destroyTables();
  void showEndPage();
  void showError(const std::string& text);
  // Starts a program and waits for it; its exit code, or -1 when it cannot be started.
  int runAndWait(const std::string& program, const std::string& parameters,
                 const std::string& workingFolder, int windowState);
  void storeEditedDirectory();
  std::string expandDirectoryTags(const std::string& skipName, const std::string& text,
                                  const std::string& fallback);
  std::string expandBuiltInTags(const std::string& text);
  std::string expandProgramMenuTag(const std::string& text);
  std::string expandShortcutPath(const std::string& name);

  void chooseBackupFolder();
  // Before the copy run: checkDriveRoots, checkPayload, then checkFreeSpace. False when one
  // of them refused the run with its message box; nothing has been written then.
  bool checkBeforeCopy();
  // Every drive the targets lie on must be mapped to a folder that exists: a drive's folder
  // is the machine's (a damaged profile line names one that is not there), never created.
  // Otherwise an error box names the drive and its folder, and the result is false.
  bool checkDriveRoots();
  // Starts the record of the installation, the last step before the copy run: takes the
  // installation folder for this run alone (a lock that another setup program finds held:
  // an error box and false, nothing written), undoes an installation of this script that
  // was ended half-way there (its lines open the copy run's log), creates the missing
  // folders of the installation folder and the journal that records every later step
  // before it is taken (InstallJournal, RecordingFileSystem). A script whose installation
  // folder is not expanded has no folder for it: the run goes on unrecorded.
  bool beginInstallation();
  // With the installer's checksum list beside the script, every payload file the copy
  // list and the ini files need must be present and unchanged; otherwise one error box
  // lists the missing and the damaged ones and the result is false. Without the list:
  // true.
  bool checkPayload();
  // The sizes of what the copy list copies, added up per target file system, must fit in
  // its free space; otherwise an error box names the folder, the space needed and the
  // space free, and the result is false.
  bool checkFreeSpace();
  // The copy run.
  void install();
  void writeInstalledList();
  // The manifest "<installed-files list>.manifest" of what this run wrote; an earlier
  // installation's manifest there is moved aside into the backup folder first, like an old
  // version of a file, so that undoing this installation brings it back. Then the journal
  // goes: the installation is complete.
  void writeManifest();
  void addInstalledTarget(const std::string& path);
  void createMenuGroups();
  void createShortcut();
  void writeIniFiles();
  // beforeReplace runs when the copy is complete, just before it takes the destination's
  // place (install::copyFileWithProgress).
  void copyFile(const std::string& source, const std::string& destination,
                const install::BeforeReplace& beforeReplace = {});
  // The installed-files list's path: "{INSTALLDIR}\<script name>.iu", expanded.
  std::string installedListPath();
  // The payload folder: the working folder, "Install\", DefaultCatalogName.
  std::string payloadFolder() const;
  // "{INSTALLDIR}" expanded, in directory form.
  std::string installFolder();
  // The target of the current mtSetupInfo record and its backup folder.
  std::string targetOf(const std::string& fileFrom, const std::string& fileTo) const;
  std::string backupFolderOf(const std::string& target);

  // One reader per section: fills its table (or the product) from what the script reader
  // found.
  void readGeneralInformation(const install::ScriptGeneralInfo& general);
  void readModules(const install::InstallScript& script);
  void readFiles(const install::InstallScript& script);
  void readGroups(const install::InstallScript& script);
  void readDialogs(const install::InstallScript& script);
  void readMenuFolders(const install::InstallScript& script);
  void readShortcuts(const install::InstallScript& script);
  void readDirectories(const install::InstallScript& script);
  void readIniFiles(const install::InstallScript& script);
  // Announces the folders and single files the copy list makes (the journal writes them
  // down with one sync).
  void announceCopyList();
  void copyRecord();
  // Moves an existing target aside into its backup folder, logging it; the backup file's
  // path, or empty when nothing was moved.
  std::string moveOldVersion(const std::string& target);
  // Before a file is written where a file lies that this run did not write (an ini file, a
  // shortcut, the log of an earlier installation), the old one goes into its backup folder
  // (logged, or silently after the log is saved), so that undoing brings it back.
  void setAside(const std::string& path, bool logged);
  // Creates the missing folders of the installation folder (parents first) with the journal
  // in it, as one step: false with the reason in why, nothing made.
  bool stageInstallationFolder(const std::vector<std::string>& missing,
                               const std::string& journalPath, std::string* why);
  // Removes the partial folder a run ended while staging left (only folders and a journal).
  void removeStagedFolder(const std::string& staged);
  // Undoes the installation of that journal, keeping its log lines for the copy run.
  void undoEndedInstallation(const std::string& journalPath);
  // Creates a missing shell folder (the desktop, the program menu) a shortcut goes into.
  void createShellFolderFor(const std::string& link);
  // A freedesktop menu entry beside a shortcut in the program menu or on the desktop.
  void createDesktopEntry(const std::string& target, const std::string& link);
  bool isMenuEntryFolder(const std::string& folder);
  // install::TagData: the values the tag expansions read.
  std::string defaultInstallDir() const override;
  std::string interBaseDir() const override { return folders_.databaseServer; }
  std::string programsFolder() const override { return folders_.programs; }
  std::string startupFolder() const override { return folders_.startup; }
  std::string desktopFolder() const override { return folders_.desktop; }
  std::string startMenuFolder() const override { return folders_.startMenu; }
  std::optional<std::vector<install::TagValue>> defaultDirectories() const override;
  std::optional<std::vector<install::TagValue>> gridDirectories() const override;
  std::vector<install::TagValue> menuFolders() const override;
  void logFailure(const std::exception& e, const std::string& failure);

  Product product_;
  Folders folders_;
  Choices choices_;
  Progress progress_;
  SetupServices services_;
  WorkingFolderFileSystem targets_;
  InstallManifest manifest_;
  RecordingFileSystem fs_{targets_, manifest_};
  InstallJournal journal_;
  // The installation folder, held for this run; the drive's folder while the installation
  // folder's own lock is taken (setup programs on one drive take it one at a time).
  platform::FolderLock folderLock_, driveLock_;
  // What undoing an ended installation logged, and the problems it counted.
  std::vector<std::string> undoneLines_;
  int undoneProblems_ = 0;
  // The installation folder when beginInstallation created it (the copy run logs it).
  std::string createdFolder_;
  std::unique_ptr<EngineTables> tables_;
  std::unique_ptr<SetupLogWindow> logWindow_;
  install::TagExpansions tags_{*this};
};

}  // namespace klonar::setup
