#include "SilentUninstall.h"

#include <ostream>

#include "CliHelp.h"
#include "CliOptions.h"
#include "SilentFailure.h"
#include "TerminalFilter.h"
#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "install_common/InstallTags.h"
#include "platform/FolderLock.h"
#include "platform/SystemPath.h"
#include "setup/engine/TextLogWindow.h"
#include "setup/engine/Uninstaller.h"
#include "setup/engine/WorkingFolderFileSystem.h"

namespace klonar::setup::silent {
namespace {

const std::vector<cli::OptionSpec>& specs() {
  static const std::vector<cli::OptionSpec> s{
      {.name = "uninstall",
       .takesValue = false,
       .help = "undo an installation by the manifest it left"},
      {.name = "dir",
       .help = "the installation folder (default: the working folder)",
       .valueName = "INSTALLDIR",
       .kind = cli::ValueKind::Folder},
      {.name = "script",
       .help = "whose installation to undo when the folder holds several",
       .valueName = "NAME"},
  };
  return s;
}

// The one manifest or journal to undo (an installation ended half-way comes first, as the
// last one made there); nothing after a message on err.
std::optional<std::string> chooseManifest(const cli::CliOptions& o, platform::FileSystem& fs,
                                          const std::string& folder, std::ostream& err) {
  auto named = [&](std::vector<std::string> paths, const char* suffix) {
    if (o.has("script")) {
      std::string wanted = install::nameWithoutExtension(o.value("script")) + suffix;
      std::erase_if(paths, [&](const std::string& m) { return winpath::namePart(m) != wanted; });
    }
    return paths;
  };
  std::vector<std::string> manifests = named(Uninstaller::journalsIn(fs, folder), ".iu.journal");
  if (manifests.empty()) manifests = named(Uninstaller::manifestsIn(fs, folder), ".iu.manifest");
  if (manifests.size() > 1) {
    std::vector<std::string> names;
    for (const std::string& m : manifests)
      names.push_back(winpath::namePart(m));
    cli::usageError("several installations in " + folder + " (" + text::join(names, ", ") +
                    "): choose one with --script");
  }
  if (!manifests.empty()) return manifests.front();
  std::vector<std::string> lists = Uninstaller::installedListsIn(fs, folder);
  if (!lists.empty())
    err << "Установка записала только список установленных файлов " << lists.front()
        << ", без манифеста " << winpath::namePart(lists.front())
        << ".manifest: удалить её по этому списку нельзя.\n";
  else
    err << "Нечего удалять: в каталоге " << folder << " нет манифеста установки (*.iu.manifest).\n";
  return std::nullopt;
}

}  // namespace

void printUninstallOptions(std::ostream& out) {
  cli::CliHelp::options(out, specs());
}

int runUninstall(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const SilentEnvironment& env) {
  try {
    cli::CliOptions options = cli::CliOptions::parse(args, specs());
    if (!options.positionals().empty())
      cli::usageError("unexpected argument " + options.positionals()[0]);
    WorkingFolderFileSystem fs(env.fileSystem, env.workingFolder, /*targetsOnMappedDrives=*/true);
    std::string folder = options.value("dir", env.workingFolder);
    auto message = [&](const std::string& text) {
      err << cli::TerminalFilter::shown(err, text) << "\n";
    };
    TextLogWindow log;
    log.onLine = [&out](const std::string& line) { out << line << "\n" << std::flush; };
    // As the setup program does before it installs: the drive's folder while the
    // installation folder's lock is taken, which a running installation holds.
    platform::FolderLock driveLock, folderLock;
    if (std::optional<std::string> onDrive = fs.onMappedDrive(folder))
      driveLock.lock(fs.native(onDrive->substr(0, 3)), true);
    if (!fs.isDirectory(folder)) {
      std::optional<std::string> staged = Uninstaller::stagedFor(fs, folder);
      if (!staged) {
        message("Каталог " + platform::shownPath(folder) + " не найден.");
        return 1;
      }
      bool removed = Uninstaller::removeStaged(fs, *staged);
      log.append((removed ? "Удалён каталог начатой установки "
                          : "Не могу удалить каталог начатой установки ") +
                 *staged);
      return removed ? 0 : 3;
    }
    std::string why;
    if (!folderLock.lock(fs.native(folder), false, &why)) {
      message(why == "held" ? "В каталог " + platform::shownPath(folder) +
                                  " сейчас устанавливает программа установки: удалить нельзя."
                            : "Каталог " + platform::shownPath(folder) + " не открыть: " + why);
      return 1;
    }
    std::optional<std::string> manifest = chooseManifest(options, fs, folder, err);
    if (!manifest) return 1;
    return Uninstaller(fs, log).run(*manifest) > 0 ? 3 : 0;
  } catch (const Error& e) {
    return reportFailure(err, e);
  }
}

}  // namespace klonar::setup::silent
