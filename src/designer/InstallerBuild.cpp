#include "designer/InstallerBuild.h"

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "db/DataSet.h"
#include "designer/TdmCreateSetups.h"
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

}  // namespace

InstallerBuild::InstallerBuild(Services services, TdmCreateSetups& queries,
                               std::string designerFolder, std::string scriptName)
    : s_(services), q_(queries), scriptName_(std::move(scriptName)) {
  result_.rootFolder = winpath::directoryForm(designerFolder) + "Installs\\";
}

BuildResult InstallerBuild::run() {
  script_.writeHeader();
  if (s_.fs.createDirectories(result_.rootFolder)) {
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
    result_.status = BuildResult::Status::Saved;
  } else {
    s_.prompter.errorBox("Не могу создать каталог проекта:" +
                         platform::shownPath(result_.rootFolder));
    result_.status = BuildResult::Status::RootFailed;
  }
  s_.log.append("==== Конец создания инсталляции ====");
  s_.log.hideBars();
  return result_;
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
  script_.beginDirectoryInst();
  db::DataSet& d = q_.directories();
  for (d.first(); !d.eof(); d.next())
    script_.addDirectory({.ValueName = textOf(d, "VALUENAME"),
                          .LabelNameDir = textOf(d, "LABELNAMEDIR"),
                          .DirectoryName = textOf(d, "DIRECTORYNAME"),
                          .Ext = textOf(d, "EXT"),
                          .IsFile = textOf(d, "ISFILE")});
  breathe();
}

template <typename Copy>
bool InstallerBuild::tryCopy(const std::string& source, Copy copy) {
  try {
    copy();
    return true;
  } catch (const Error& e) {
    s_.log.append(e.text());
    s_.log.append("Файл " + platform::shownPath(source) + " не скопирован");
    ++result_.failedRows;
    return false;
  }
}

void InstallerBuild::copyModules() {
  s_.log.append("Копирование файлов:");
  s_.log.append("Копируем файлы модулей");
  script_.beginModuls();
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
    if (tryCopy(source, [&] {
          install::CopyFileWithProgress(s_.fs, source, folder + name, &s_.log, {},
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
    bool copied = tryCopy(source, [&] {
      if (text::trim(typeFlag) == "Y") {
        install::CopyFileWithProgress(s_.fs, source, dest, &s_.log, {}, install::Placement::InPlace,
                                      &digests_);
      } else {
        install::CopyDirectory(s_.fs, source, dest, "", s_.log, &s_.log, s_.events,
                               install::Placement::InPlace, &digests_);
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
  script_.beginFoldersMenu();
  db::DataSet& f = q_.foldersMenu();
  for (f.first(); !f.eof(); f.next())
    script_.addFolderMenu({.FolderGroupID = intOf(f, "GROUPSETUPID"),
                           .FolderValueName = textOf(f, "FOLDERVALUENAME"),
                           .FolderName = textOf(f, "FOLDERNAME")});
  script_.beginShutCutsMenu();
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
  s_.log.append(errorText(ErrorKind::File,
                          unreadable.empty()
                              ? "Cannot create file " + platform::shownPath(path) + ". " + why
                              : "Cannot open file " + platform::shownPath(unreadable)));
}

void InstallerBuild::breathe() {
  s_.events.processEvents();
}

}  // namespace klonar::designer
