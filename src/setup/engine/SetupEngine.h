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
#include "setup/engine/InstallJournal.h"
#include "setup/engine/InstallManifest.h"
#include "setup/engine/RecordingFileSystem.h"
#include "setup/engine/SetupForms.h"
#include "setup/engine/SetupLogWindow.h"
#include "setup/engine/TdmSetupClient.h"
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

// The setup engine: finds the script beside the program, loads it into the tables of
// dmSetupClient, leads through the wizard, works out the target folders and installs.
// Errors that the engine does not handle (a script that cannot be read, a bad number, a
// field key without an open record, the setup log, the installed-files list or the
// manifest that cannot be saved) leave Run as klonar::Error; the caller shows it and ends
// the program.
//
// Every target must lie on a mapped drive of the file system (".." never climbs above a
// drive's root, a path rooted without a drive is on the working folder's drive): anything
// else is refused as an invalid path and counted like any failed step. What the copy run
// writes is recorded in the manifest beside the installed-files list.
class SetupEngine : private install::TagData {
 public:
  explicit SetupEngine(SetupServices services);
  ~SetupEngine() override;
  SetupEngine(const SetupEngine&) = delete;
  SetupEngine& operator=(const SetupEngine&) = delete;

  // The values of "[General Information]".
  std::string AppName, AppVersion, Subject, DefaultCatalogName, AppCopyright, PublisherURL,
      UpdatesURL, Contact, SupportURL, SupportTelefon, SupportICQ, SupportEMail;
  // The cleaned script lines while the script is read; empty otherwise.
  std::vector<std::string> ScriptLines;
  std::string ScriptPath;
  std::string DefaultInstallDir;
  std::string InterBaseDir;
  std::string WindowsDir, SystemDir;
  std::string ProgramsFolder, StartupFolder, DesktopFolder, StartMenuFolder;
  // 0 not chosen, 1 maximal, 2 typical, 3 minimal, 4 user-defined.
  std::uint32_t SetupType = 0;
  // 1 forward, 2 back.
  std::uint16_t LastResult = 1;
  std::int32_t InstallErrors = 0;
  std::string BackupDir;
  // The error boxes shown so far (each reports a failure to the user).
  int ErrorBoxesShown = 0;

  // --- the run -------------------------------------------------------------------------
  // LastResult := 1; creates dmSetupClient; selectScript; when it chose one: loadScript
  // and runWizard; destroys dmSetupClient in every case.
  void run();
  // Finds the "*.isr" files of the program's folder: none gives the error box
  // "Файлов установки не найдено!" and 2; one is taken; several go to the chooser.
  // Returns 1 with ScriptPath set when a script was chosen.
  std::uint16_t selectScript();
  // Reads ScriptPath into the general-information fields and the tables (by the reading
  // rules of the installer core's script reader). A section that is absent leaves its
  // table closed.
  void loadScript();

  // --- the wizard ----------------------------------------------------------------------
  void runWizard();
  // One operation per page: shows it when it is switched on and stores its result in
  // LastResult; a page that is not shown returns LastResult unchanged.
  std::uint16_t showHelloPage();
  std::uint16_t showDirectoryPage();
  std::uint16_t showTypesPage();
  std::uint16_t showUserPage();
  std::uint16_t showSummaryPage();
  void showEndPage();
  // True when mtDialogs holds a record with this ID.
  bool dialogSwitchedOn(int id);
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
  void findSystemFolders();
  // Every grid entry's path from its DirectoryName over the defaults, except the entries
  // the user set on the page; the defaults (what the targets expand with) take the same
  // paths once they are filled.
  void recomputeDirectories();
  void fillDirectoryDefaults();
  void applyDefaultsToGrid();
  void storeEditedDirectory();
  std::string expandDirectoryTags(const std::string& skipName, const std::string& text,
                                  const std::string& fallback);
  std::string expandGridDirectoryTags(const std::string& skipName, const std::string& text,
                                      const std::string& fallback);
  std::string expandBuiltInTags(const std::string& text);
  std::string expandProgramMenuTag(const std::string& text);
  std::string expandShortcutPath(const std::string& name);
  // expandDirectoryTags(" ", value, value).
  std::string expand(const std::string& value);
  // Starts a program and waits for it; its exit code, or -1 when it cannot be started.
  int runAndWait(const std::string& program, const std::string& parameters,
                 const std::string& workingFolder, int windowState);
  void showError(const std::string& text);

  // --- installing ----------------------------------------------------------------------
  void chooseBackupFolder();
  void buildCopyList();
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
  // The copy run; always returns 1.
  std::uint16_t install();
  void writeInstalledList();
  // The manifest "<installed-files list>.manifest" of what this run wrote; an earlier
  // installation's manifest there is moved aside into BackupDir first, like an old version
  // of a file, so that undoing this installation brings it back. Then the journal goes:
  // the installation is complete.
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
  // What this run has written so far, the digests of the copies included (waited for).
  const InstallManifest& manifest() {
    fs_.completeDigests();
    return manifest_;
  }
  // The payload folder: the working folder, "Install\", DefaultCatalogName.
  std::string payloadFolder() const;
  // "{INSTALLDIR}" expanded, in directory form.
  std::string installFolder();
  // The target of the current mtSetupInfo record and its backup folder.
  std::string targetOf(const std::string& fileFrom, const std::string& fileTo) const;
  std::string backupFolderOf(const std::string& target);

  // dmSetupClient: exists from Run's start to its end (or after createDataModule).
  TdmSetupClient& dm() { return *dmSetupClient_; }
  bool hasDataModule() const { return dmSetupClient_ != nullptr; }
  void createDataModule();
  void destroyDataModule();
  // The log window of the copy run, while it exists.
  SetupLogWindow* logWindow() { return logWindow_.get(); }
  const SetupServices& services() const { return services_; }
  // The file system with relative paths resolved against the working folder.
  platform::FileSystem& fs() { return fs_; }

 private:
  // One reader per section: fills its table (or the general-information fields) from what
  // the script reader found.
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
  std::string interBaseDir() const override { return InterBaseDir; }
  std::string programsFolder() const override { return ProgramsFolder; }
  std::string startupFolder() const override { return StartupFolder; }
  std::string desktopFolder() const override { return DesktopFolder; }
  std::string startMenuFolder() const override { return StartMenuFolder; }
  std::optional<std::vector<install::TagValue>> defaultDirectories() const override;
  std::optional<std::vector<install::TagValue>> gridDirectories() const override;
  std::vector<install::TagValue> menuFolders() const override;
  void logFailure(const std::exception& e, const std::string& failure);

  // The ValueNames whose grid paths the user set on the directory page.
  std::set<std::string> userSetDirectories_;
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
  std::unique_ptr<TdmSetupClient> dmSetupClient_;
  std::unique_ptr<SetupLogWindow> logWindow_;
  install::TagExpansions tags_{*this};
};

}  // namespace klonar::setup
