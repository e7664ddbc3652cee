#include "designer/InstallerBuild.h"

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "db/DataSet.h"
#include "designer/InstallerQueries.h"
#include "framework/Events.h"
#include "framework/Log.h"
#include "framework/Prompter.h"
#include "install_common/CopyDirectory.h"
#include "install_common/FileCopy.h"
#include "install_common/InstallScript.h"
#include "install_common/PayloadChecksums.h"
#include "platform/FileSystem.h"
#include "platform/SystemPath.h"

namespace klonar::designer {
namespace {

std::string textOf(db::DataSet& ds, const char* field) {
  return ds.field(field).asText();
}

// A NULL integer is written as 0.
int intOf(db::DataSet& ds, const char* field) {
  const db::Field& f = ds.field(field);
  return f.isNull() ? 0 : static_cast<int>(f.asInt());
}

// The log of a folder copy: every line passes on, and the lines that say a file or a
// folder could not be made ("Ошибка! ...") are counted.
class FailureCount : public framework::Log {
 public:
  explicit FailureCount(framework::Log& log) : log_(log) {}
  int failures = 0;

  void append(std::string_view line) override {
    if (text::startsWith(line, "Ошибка!")) ++failures;
    log_.append(line);
  }
  void clear() override { log_.clear(); }
  void refresh() override { log_.refresh(); }
  void setStyle(int style) override { log_.setStyle(style); }
  int style() const override { return log_.style(); }

 private:
  framework::Log& log_;
};

}  // namespace

InstallerBuild::InstallerBuild(Services services, InstallerQueries& queries,
                               std::string designerFolder, std::string scriptName)
    : s_(services), q_(queries), scriptName_(std::move(scriptName)) {
  result_.rootFolder = winpath::directoryForm(designerFolder) + "Installs\\";
}

BuildResult InstallerBuild::run() {
  if (text::trim(scriptName_).empty()) {
    const std::string why =
        "У проекта не задано название файла инсталляции: укажите его в окне «Выбор проекта» "
        "(колонка «Название файла»)";
    s_.log.append(why);
    result_.status = BuildResult::Status::NoFileName;
    result_.errorCount = 1;
    s_.log.append("==== Конец создания инсталляции ====");
    logErrorCount();
    s_.prompter.errorBox(why);
    return result_;
  }
  script_.writeHeader();
  if (s_.fs.createDirectories(result_.rootFolder)) {
    build();
    result_.status = BuildResult::Status::Saved;
  } else {
    s_.prompter.errorBox("Не могу создать каталог проекта:" +
                         platform::shownPath(result_.rootFolder));
    result_.status = BuildResult::Status::RootFailed;
    result_.errorCount = 1;
  }
  s_.log.append("==== Конец создания инсталляции ====");
  logErrorCount();
  if (result_.status == BuildResult::Status::Saved && result_.errorCount > 0)
    s_.prompter.errorBox("Инсталляция создана с ошибками: " + std::to_string(result_.errorCount) +
                         ". Что не скопировано, названо в окне «Процесс»; в скрипт это не вошло.");
  return result_;
}

void InstallerBuild::build() {
  writeGeneralInformation();
  countCopies();
  writeDirectories();
  copyModules();
  s_.log.append("");
  copyFiles();
  writeGroups();
  writeDialogs();
  writeMenus();
  writeIniFiles();
  saveScript();
  writeChecksums();
}

void InstallerBuild::logErrorCount() {
  s_.log.hideBars();
  framework::logBold(s_.log, "Количество ошибок: " + std::to_string(result_.errorCount));
  s_.log.setStyle(framework::kPlain);
  s_.log.refresh();
}

void InstallerBuild::writeGeneralInformation() {
  s_.log.append("Создание основной информации");
  db::DataSet& g = q_.generalInfo();
  install::ScriptGeneralInfo info;
  std::string location;
  if (!g.isEmpty()) {
    info.AppName = textOf(g, "PRODUCTNAME");
    info.AppVersion = textOf(g, "PRODUCTVERSION");
    info.Subject = textOf(g, "SUBJECT");
    info.DefaultCatalogName = textOf(g, "DEFAULTINSTALLDIR");
    info.AppCopyright = textOf(g, "AUTHOR");
    info.PublisherURL = textOf(g, "PUBLISHERURL");
    info.UpdatesURL = textOf(g, "PRODUCTUPDATEURL");
    info.Contact = textOf(g, "SUPPORTCONTACT");
    info.SupportURL = textOf(g, "SUPPORTURL");
    info.SupportTelefon = textOf(g, "SUPPORTPHONENUMBER");
    info.SupportICQ = textOf(g, "SUPPORTICQ");
    info.SupportEMail = textOf(g, "SUPPORTEMAIL");
    location = textOf(g, "INSTALLLOCATION");
  }
  result_.payloadFolder = winpath::directoryForm(result_.rootFolder + location);
  script_.writeGeneralInformation(info);
  breathe();
}

void InstallerBuild::countCopies() {
  s_.log.setOverallMax(q_.moduleFiles().recordCount() + q_.copyFiles().recordCount());
}

void InstallerBuild::writeDirectories() {
  s_.log.append("Установка каталогов инсталляциия:");
  script_.beginDirectories();
  db::DataSet& d = q_.directories();
  for (d.first(); !d.eof(); d.next())
    script_.addDirectory({.ValueName = textOf(d, "VALUENAME"),
                          .LabelNameDir = textOf(d, "LABELNAMEDIR"),
                          .DirectoryName = textOf(d, "DIRECTORYNAME"),
                          .Ext = textOf(d, "EXT"),
                          .IsFile = textOf(d, "ISFILE")});
  breathe();
}

std::string InstallerBuild::sourceProblem(const std::string& source, bool file) const {
  if (text::trim(source).empty()) return "Не задано, что копировать: имя файла пусто";
  const std::string shown = platform::shownPath(source);
  if (!s_.fs.exists(source)) return (file ? "Не найден файл " : "Не найден каталог ") + shown;
  if (file && s_.fs.isDirectory(source))
    return shown + " - это каталог, а строка копирует файл (тип строки)";
  if (!file && !s_.fs.isDirectory(source))
    return shown + " - это файл, а строка копирует каталог (тип строки)";
  return {};
}

template <typename Copy>
bool InstallerBuild::tryCopy(const std::string& source, bool file, Copy copy) {
  std::string why = sourceProblem(source, file);
  if (why.empty()) {
    try {
      copy();
      return true;
    } catch (const Error& e) {
      why = e.text();
    }
  }
  s_.log.append(why);
  s_.log.append("Файл " + platform::shownPath(source) + " не скопирован");
  ++result_.failedRows;
  ++result_.errorCount;
  return false;
}

void InstallerBuild::copyModules() {
  s_.log.append("Копирование файлов:");
  s_.log.append("Копируем файлы модулей");
  script_.beginModules();
  db::DataSet& m = q_.moduleFiles();
  const std::string folder = result_.payloadFolder + "Moduls\\";
  if (!m.isEmpty()) {
    s_.fs.createDirectories(folder);
    s_.log.append("Создание каталога: " + platform::shownPath(folder));
  }
  for (m.first(); !m.eof(); m.next()) {
    std::string source = textOf(m, "SOURCEFULENAME");
    std::string name = winpath::namePart(source);
    s_.log.append("Копирование файла: " + platform::shownPath(source));
    if (tryCopy(source, true, [&] {
          install::copyFileWithProgress(s_.fs, source, folder + name, &s_.log, {},
                                        install::Placement::InPlace, &digests_);
        })) {
      script_.addModule("Moduls\\" + name);
      payloadPaths_.push_back(folder + name);
    }
    s_.log.stepOverall();
    breathe();
  }
}

void InstallerBuild::copyFiles() {
  script_.beginFiles();
  db::DataSet& c = q_.copyFiles();
  const std::string files = result_.payloadFolder + "Files\\";
  if (!c.isEmpty()) {
    s_.fs.createDirectories(files);
    s_.log.append("Создание каталога: " + platform::shownPath(files));
  }
  for (c.first(); !c.eof(); c.next()) {
    std::string source = textOf(c, "SOURCEFILENAME");
    std::string writeTo = textOf(c, "WRITEFILETO");
    std::string typeFlag = textOf(c, "ISFILE");
    std::string name = winpath::namePart(source);
    std::string dest = winpath::directoryForm(files + writeTo) + name;
    s_.log.append("Копирование файла: " + platform::shownPath(source));
    bool file = text::trim(typeFlag) == "Y";
    bool copied = tryCopy(source, file, [&] {
      if (file) {
        install::copyFileWithProgress(s_.fs, source, dest, &s_.log, {}, install::Placement::InPlace,
                                      &digests_);
      } else {
        FailureCount lines(s_.log);
        install::copyDirectory(s_.fs, source, dest, "", lines, &s_.log, s_.events,
                               install::Placement::InPlace, &digests_);
        result_.errorCount += lines.failures;
        s_.log.append("");
      }
    });
    if (copied) payloadPaths_.push_back(dest);
    if (copied)
      script_.addFile({.Source = winpath::directoryForm("Files\\" + writeTo) + name,
                       .DestDir = winpath::directoryForm(writeTo),
                       .GroupID = intOf(c, "GROUPSETUPID"),
                       .TypeFile = typeFlag});
    s_.log.stepOverall();
    breathe();
  }
}

void InstallerBuild::writeGroups() {
  script_.beginGroups();
  db::DataSet& g = q_.groups();
  for (g.first(); !g.eof(); g.next())
    script_.addGroup(intOf(g, "GROUPSETUPID"), textOf(g, "GROUPSETUPNAME"),
                     textOf(g, "TYPYCALSETUP"), textOf(g, "MINIMALSETUP"));
  breathe();
}

void InstallerBuild::writeDialogs() {
  s_.log.append("Указание диалогов");
  script_.beginDialogs();
  db::DataSet& d = q_.dialogs();
  for (d.first(); !d.eof(); d.next())
    script_.addDialog(intOf(d, "DIAGOGSID"));
  breathe();
}

void InstallerBuild::writeMenus() {
  script_.beginMenuFolders();
  db::DataSet& f = q_.foldersMenu();
  for (f.first(); !f.eof(); f.next())
    script_.addMenuFolder({.FolderGroupID = intOf(f, "GROUPSETUPID"),
                           .FolderValueName = textOf(f, "FOLDERVALUENAME"),
                           .FolderName = textOf(f, "FOLDERNAME")});
  script_.beginShortcuts();
  db::DataSet& s = q_.shortcuts();
  for (s.first(); !s.eof(); s.next())
    script_.addShortcut({.ShutCutsGroupID = intOf(s, "GROUPSETUPID"),
                         .ShutCutName = textOf(s, "SHUTCUTNAME"),
                         .ShutCutRunFile = textOf(s, "SHUTCUTRUNFILE")});
  breathe();
}

void InstallerBuild::writeIniFiles() {
  script_.beginIniFiles();
  s_.log.append("Создание ini-файлов:");
  db::DataSet& i = q_.iniFiles();
  for (i.first(); !i.eof(); i.next()) {
    std::string name = textOf(i, "INIFILENAME");
    script_.addEntry("GroupID", std::to_string(intOf(i, "GROUPSETUPID")));
    script_.addEntry("FileName", name);
    s_.log.append("ini-файл: " + name);
    std::string path = result_.payloadFolder + name;
    s_.fs.createDirectories(winpath::folderPart(path));
    script_.addEntry("ScriptFileName", name);
    const std::string bytes = text::toCp1251(textOf(i, "FILESCRIPT"));
    if (!s_.fs.writeFile(path, bytes))
      throw Error(ErrorKind::File, "Cannot create file " + platform::shownPath(path));
    digests_.put(s_.fs.native(path), bytes);
    payloadPaths_.push_back(path);
  }
  breathe();
}

void InstallerBuild::saveScript() {
  std::string name = scriptName_;
  if (winpath::extension(name).empty()) name += install::kScriptExtension;
  result_.scriptPath = result_.rootFolder + name;
  script_.save(s_.fs, result_.scriptPath);
}

void InstallerBuild::writeChecksums() {
  const std::string path = install::PayloadChecksums::pathFor(result_.scriptPath);
  install::PayloadChecksums list;
  std::string unreadable, why;
  if (list.add(s_.fs, result_.rootFolder, payloadPaths_, &unreadable, digests_.digests()) &&
      s_.fs.replaceFile(path, list.text(), &why)) {
    result_.checksumsPath = path;
    return;
  }
  // A list left from an earlier build would refuse this build's payload.
  s_.fs.removeFile(path);
  ++result_.errorCount;
  s_.log.append(errorText(ErrorKind::File,
                          unreadable.empty()
                              ? "Cannot create file " + platform::shownPath(path) + ". " + why
                              : "Cannot open file " + platform::shownPath(unreadable)));
}

void InstallerBuild::breathe() {
  s_.events.processEvents();
}

}  // namespace klonar::designer
