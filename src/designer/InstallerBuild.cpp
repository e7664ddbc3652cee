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
#include "platform/FileSystem.h"

namespace klonar::designer {
namespace {

std::string text(db::DataSet& ds, const char* field) {
  return ds.field(field).asText();
}

// A NULL integer is written as 0.
int integer(db::DataSet& ds, const char* field) {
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
    result_.status = BuildResult::Status::Saved;
  } else {
    s_.prompter.errorBox("Не могу создать каталог проекта:" + result_.rootFolder);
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
    info.AppName = text(g, "PRODUCTNAME");
    info.AppVersion = text(g, "PRODUCTVERSION");
    info.Subject = text(g, "SUBJECT");
    info.DefaultCatalogName = text(g, "DEFAULTINSTALLDIR");
    info.AppCopyright = text(g, "AUTHOR");
    info.PublisherURL = text(g, "PUBLISHERURL");
    info.UpdatesURL = text(g, "PRODUCTUPDATEURL");
    info.Contact = text(g, "SUPPORTCONTACT");
    info.SupportURL = text(g, "SUPPORTURL");
    info.SupportTelefon = text(g, "SUPPORTPHONENUMBER");
    info.SupportICQ = text(g, "SUPPORTICQ");
    info.SupportEMail = text(g, "SUPPORTEMAIL");
    location = text(g, "INSTALLLOCATION");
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
    script_.addDirectory({.ValueName = text(d, "VALUENAME"),
                          .LabelNameDir = text(d, "LABELNAMEDIR"),
                          .DirectoryName = text(d, "DIRECTORYNAME"),
                          .Ext = text(d, "EXT"),
                          .IsFile = text(d, "ISFILE")});
  breathe();
}

template <typename Copy>
bool InstallerBuild::tryCopy(const std::string& source, Copy copy) {
  try {
    copy();
    return true;
  } catch (const Error& e) {
    s_.log.append(e.text());
    s_.log.append("Файл " + source + " не скопирован");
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
    s_.log.append("Создание каталога: " + folder);
  }
  for (m.first(); !m.eof(); m.next()) {
    std::string source = text(m, "SOURCEFULENAME");
    std::string name = winpath::namePart(source);
    s_.log.append("Копирование файла: " + source);
    if (tryCopy(source,
                [&] { install::CopyFileWithProgress(s_.fs, source, folder + name, &s_.log); }))
      script_.addModule("Moduls\\" + name);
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
    s_.log.append("Создание каталога: " + files);
  }
  for (c.first(); !c.eof(); c.next()) {
    std::string source = text(c, "SOURCEFILENAME");
    std::string writeTo = text(c, "WRITEFILETO");
    std::string typeFlag = text(c, "ISFILE");
    std::string name = winpath::namePart(source);
    std::string dest = winpath::directoryForm(files + writeTo) + name;
    s_.log.append("Копирование файла: " + source);
    bool copied = tryCopy(source, [&] {
      if (text::trim(typeFlag) == "Y") {
        install::CopyFileWithProgress(s_.fs, source, dest, &s_.log);
      } else {
        install::CopyDirectory(s_.fs, source, dest, "", s_.log, &s_.log, s_.events);
        s_.log.append("");
      }
    });
    if (copied)
      script_.addFile({.Source = winpath::directoryForm("Files\\" + writeTo) + name,
                       .DestDir = winpath::directoryForm(writeTo),
                       .GroupID = integer(c, "GROUPSETUPID"),
                       .TypeFile = typeFlag});
    s_.log.stepOverall();
    breathe();
  }
}

void InstallerBuild::writeGroups() {
  script_.beginGroups();
  db::DataSet& g = q_.groups();
  for (g.first(); !g.eof(); g.next())
    script_.addGroup(integer(g, "GROUPSETUPID"), text(g, "GROUPSETUPNAME"), text(g, "TYPYCALSETUP"),
                     text(g, "MINIMALSETUP"));
  breathe();
}

void InstallerBuild::writeDialogs() {
  s_.log.append("Указание диалогов");
  script_.beginDialogs();
  db::DataSet& d = q_.dialogs();
  for (d.first(); !d.eof(); d.next())
    script_.addDialog(integer(d, "DIAGOGSID"));
  breathe();
}

void InstallerBuild::writeMenus() {
  script_.beginFoldersMenu();
  db::DataSet& f = q_.foldersMenu();
  for (f.first(); !f.eof(); f.next())
    script_.addFolderMenu({.FolderGroupID = integer(f, "GROUPSETUPID"),
                           .FolderValueName = text(f, "FOLDERVALUENAME"),
                           .FolderName = text(f, "FOLDERNAME")});
  script_.beginShutCutsMenu();
  db::DataSet& s = q_.shortcuts();
  for (s.first(); !s.eof(); s.next())
    script_.addShortcut({.ShutCutsGroupID = integer(s, "GROUPSETUPID"),
                         .ShutCutName = text(s, "SHUTCUTNAME"),
                         .ShutCutRunFile = text(s, "SHUTCUTRUNFILE")});
  breathe();
}

void InstallerBuild::writeIniFiles() {
  script_.beginIniFiles();
  s_.log.append("Создание ini-файлов:");
  db::DataSet& i = q_.iniFiles();
  for (i.first(); !i.eof(); i.next()) {
    std::string name = text(i, "INIFILENAME");
    script_.addEntry("GroupID", std::to_string(integer(i, "GROUPSETUPID")));
    script_.addEntry("FileName", name);
    s_.log.append("ini-файл: " + name);
    std::string path = result_.payloadFolder + name;
    s_.fs.createDirectories(winpath::folderPart(path));
    script_.addEntry("ScriptFileName", name);
    if (!s_.fs.writeFile(path, text::toCp1251(text(i, "FILESCRIPT"))))
      throw Error(ErrorKind::File, "Cannot create file " + path);
  }
  breathe();
}

void InstallerBuild::saveScript() {
  std::string name = scriptName_;
  if (winpath::extension(name).empty()) name += ".isr";
  result_.scriptPath = result_.rootFolder + name;
  script_.save(s_.fs, result_.scriptPath);
}

void InstallerBuild::breathe() {
  s_.events.processEvents();
}

}  // namespace klonar::designer
