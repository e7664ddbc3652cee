#include "install_common/ScriptWriter.h"

#include "base/Error.h"
#include "base/Text.h"
#include "platform/FileSystem.h"
#include "platform/SystemPath.h"

namespace klonar::install {

void ScriptWriter::addEntry(std::string_view name, std::string_view value) {
  lines_.push_back(std::string(name) + "=" + std::string(value));
}

void ScriptWriter::addComment(std::string_view text) {
  lines_.push_back("; " + std::string(text));
}

void ScriptWriter::addBlank() {
  lines_.emplace_back();
}

void ScriptWriter::addLine(std::string_view text) {
  lines_.emplace_back(text);
}

void ScriptWriter::writeHeader() {
  addComment("Этот скрипт сгенерирован программой Klonar");
  addBlank();
}

void ScriptWriter::writeGeneralInformation(const ScriptGeneralInfo& g) {
  addLine(ScriptSection::GeneralInformation);
  addEntry("AppName", g.AppName);
  addEntry("AppVersion", g.AppVersion);
  addEntry("Subject", g.Subject);
  addEntry("DefaultCatalogName", g.DefaultCatalogName);
  addEntry("AppCopyright", g.AppCopyright);
  addEntry("PublisherURL", g.PublisherURL);
  addEntry("UpdatesURL", g.UpdatesURL);
  addEntry("Contact", g.Contact);
  addEntry("SupportURL", g.SupportURL);
  addEntry("SupportTelefon", g.SupportTelefon);
  addEntry("SupportICQ", g.SupportICQ);
  addEntry("SupportEMail", g.SupportEMail);
}

void ScriptWriter::beginDirectories() {
  addBlank();
  addLine(ScriptSection::Directories);
}

void ScriptWriter::addDirectory(const ScriptDirectory& d) {
  addEntry("ValueName", d.ValueName);
  addEntry("LabelNameDir", d.LabelNameDir);
  addEntry("DirectoryName", d.DirectoryName);
  addEntry("Ext", d.Ext);
  addEntry("IsFile", d.IsFile);
  addBlank();
}

void ScriptWriter::beginModules() {
  addBlank();
  addLine(ScriptSection::Modules);
}

void ScriptWriter::addModule(std::string_view source) {
  addEntry("Source", source);
}

void ScriptWriter::beginFiles() {
  addBlank();
  addLine(ScriptSection::Files);
}

void ScriptWriter::addFile(const ScriptFile& f) {
  addEntry("Source", f.Source);
  addEntry("DestDir", f.DestDir);
  addEntry("GroupID", std::to_string(f.GroupID));
  addEntry("TypeFile", f.TypeFile);
}

void ScriptWriter::beginGroups() {
  addBlank();
  addLine(ScriptSection::Groups);
}

void ScriptWriter::addGroup(int groupId, std::string_view name, std::string_view typical,
                            std::string_view minimal) {
  addEntry("GroupID", std::to_string(groupId));
  addEntry("GrouName", name);
  addEntry("TypecalSetup", typical);
  addEntry("MinimalSetup", minimal);
  addBlank();
}

void ScriptWriter::beginDialogs() {
  addBlank();
  addLine(ScriptSection::Dialogs);
}

void ScriptWriter::addDialog(int dialogId) {
  addEntry("DialogsID", std::to_string(dialogId));
}

void ScriptWriter::beginMenuFolders() {
  addBlank();
  addBlank();
  addLine(ScriptSection::MenuFolders);
}

void ScriptWriter::addMenuFolder(const ScriptFolderMenu& f) {
  addEntry("FolderGroupID", std::to_string(f.FolderGroupID));
  addEntry("FolderValueName", f.FolderValueName);
  addEntry("FolderName", f.FolderName);
  addBlank();
}

void ScriptWriter::beginShortcuts() {
  addBlank();
  addLine(ScriptSection::Shortcuts);
}

void ScriptWriter::addShortcut(const ScriptShortcut& s) {
  addEntry("ShutCutsGroupID", std::to_string(s.ShutCutsGroupID));
  addEntry("ShutCutName", s.ShutCutName);
  addEntry("ShutCutRunFile", s.ShutCutRunFile);
  addBlank();
}

void ScriptWriter::beginIniFiles() {
  addLine(ScriptSection::IniFiles);
}

void ScriptWriter::addIniFile(const ScriptIniFile& i) {
  addEntry("GroupID", std::to_string(i.GroupID));
  addEntry("FileName", i.FileName);
  addEntry("ScriptFileName", i.ScriptFileName);
}

std::string ScriptWriter::text() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += text::toCp1251(line);
    out += "\r\n";
  }
  return out;
}

void ScriptWriter::save(platform::FileSystem& fs, std::string_view path) const {
  if (!fs.writeFile(path, text()))
    throw Error(ErrorKind::File, "Cannot create file " + platform::shownPath(path));
}

}  // namespace klonar::install
