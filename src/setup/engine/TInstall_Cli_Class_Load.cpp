// Reading the installation script into the general-information fields and the tables.

#include "base/Error.h"
#include "base/Text.h"
#include "setup/engine/InstallCommonShim.h"
#include "setup/engine/TInstall_Cli_Class.h"

namespace klonar::setup {
namespace {

using namespace shim;

db::Value integerValue(const std::string& value) {
  long long n = 0;
  if (!text::parseInt(value, n) || n < INT32_MIN || n > INT32_MAX)
    throw Error(ErrorKind::Convert, "'" + value + "' is not a valid integer value");
  return db::Value::integer(n);
}

// The actions of the section readers on a table.
void opens(db::DataSet& table, const char* field, const db::Value& value) {
  table.append();
  table.field(field).setValue(value);
}

void sets(db::DataSet& table, const char* field, const db::Value& value) {
  table.field(field).setValue(value);
}

void closes(db::DataSet& table, const char* field, const db::Value& value) {
  table.field(field).setValue(value);
  table.checkBrowseMode();
}

void wholeRecord(db::DataSet& table, const char* field, const db::Value& value) {
  opens(table, field, value);
  table.checkBrowseMode();
}

db::Value txt(const std::string& value) {
  return db::Value::text(value);
}

db::Value flag(const std::string& value) {
  return db::Value::boolean(IsYes(value));
}

}  // namespace

void TInstall_Cli_Class::CleanScriptLines(std::vector<std::string>& lines) {
  size_t i = 0;
  while (i < lines.size()) {
    size_t semicolon = lines[i].find(';');
    if (semicolon != std::string::npos) lines[i].erase(semicolon);
    if (text::isBlank(lines[i]))
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void TInstall_Cli_Class::LoadScript() {
  struct Discard {
    TInstall_Cli_Class& engine;
    ~Discard() { engine.ScriptLines.clear(); }
  } discard{*this};
  std::string why;
  std::optional<std::string> bytes = fs_.readFile(ScriptPath, &why);
  if (!bytes) throw Error(ErrorKind::File, "Cannot open file " + ScriptPath + ". " + why);
  ScriptLines = text::splitLines(text::fromCp1251(*bytes));
  CleanScriptLines(ScriptLines);

  using Reader = void (TInstall_Cli_Class::*)();
  static const std::pair<const char*, Reader> kSections[] = {
      {"[General Information]", &TInstall_Cli_Class::ReadGeneralInformation},
      {"[Moduls]", &TInstall_Cli_Class::ReadModuls},
      {"[Files]", &TInstall_Cli_Class::ReadFiles},
      {"[Groups]", &TInstall_Cli_Class::ReadGroups},
      {"[Dialogs]", &TInstall_Cli_Class::ReadDialogs},
      {"[FoldersMenu]", &TInstall_Cli_Class::ReadFoldersMenu},
      {"[ShutCutsMenu]", &TInstall_Cli_Class::ReadShutCutsMenu},
      {"[DirectoryInst]", &TInstall_Cli_Class::ReadDirectoryInst},
      {"[IniFiles]", &TInstall_Cli_Class::ReadIniFiles},
  };
  LineIndex = 0;
  while (LineIndex < static_cast<std::int32_t>(ScriptLines.size())) {
    std::string line = text::trim(ScriptLines[static_cast<size_t>(LineIndex)]);
    Reader reader = nullptr;
    for (const auto& [header, r] : kSections)
      if (line == header) reader = r;
    if (reader)
      (this->*reader)();
    else
      ++LineIndex;
  }
}

template <typename F>
void TInstall_Cli_Class::ReadSection(F f) {
  ++LineIndex;
  while (LineIndex < static_cast<std::int32_t>(ScriptLines.size())) {
    const std::string& line = ScriptLines[static_cast<size_t>(LineIndex)];
    if (IsSectionLine(line)) return;
    std::string key, value;
    if (SplitKeyValue(line, key, value) > 0) f(key, value);
    ++LineIndex;
  }
}

void TInstall_Cli_Class::ReadGeneralInformation() {
  std::pair<const char*, std::string*> fields[] = {
      {"AppName", &AppName},           {"AppVersion", &AppVersion},
      {"Subject", &Subject},           {"DefaultCatalogName", &DefaultCatalogName},
      {"AppCopyright", &AppCopyright}, {"PublisherURL", &PublisherURL},
      {"UpdatesURL", &UpdatesURL},     {"Contact", &Contact},
      {"SupportURL", &SupportURL},     {"SupportTelefon", &SupportTelefon},
      {"SupportICQ", &SupportICQ},     {"SupportEMail", &SupportEMail},
  };
  for (auto& [key, field] : fields)
    field->clear();
  ReadSection([&](const std::string& key, const std::string& value) {
    for (auto& [name, field] : fields)
      if (key == name) *field = value;
  });
}

void TInstall_Cli_Class::ReadModuls() {
  db::DataSet& t = dm().mtModuls;
  TdmSetupClient::open(t);
  ReadSection([&](const std::string& key, const std::string& value) {
    if (key == "Source") wholeRecord(t, "Source", txt(value));
  });
}

void TInstall_Cli_Class::ReadFiles() {
  db::DataSet& t = dm().mtFiles;
  TdmSetupClient::open(t);
  ReadSection([&](const std::string& key, const std::string& value) {
    if (key == "Source")
      opens(t, "Source", txt(value));
    else if (key == "DestDir")
      sets(t, "Dest", txt(value));
    else if (key == "GroupID")
      sets(t, "GroupID", integerValue(value));
    else if (key == "TypeFile")
      closes(t, "IsFile", txt(value));
  });
}

void TInstall_Cli_Class::ReadGroups() {
  db::DataSet& t = dm().mtGroups;
  TdmSetupClient::open(t);
  ReadSection([&](const std::string& key, const std::string& value) {
    if (key == "GroupID") {
      db::Value id = integerValue(value);
      opens(t, "GroupSetupID", id);
    } else if (key == "GrouName") {
      sets(t, "GroupSetupName", txt(value));
    } else if (key == "TypecalSetup") {
      sets(t, "TypycalSetup", flag(value));
    } else if (key == "MinimalSetup") {
      closes(t, "MinimalSetup", flag(value));
    }
  });
}

void TInstall_Cli_Class::ReadDialogs() {
  db::DataSet& t = dm().mtDialogs;
  TdmSetupClient::open(t);
  ReadSection([&](const std::string& key, const std::string& value) {
    if (key == "DialogsID") {
      db::Value id = integerValue(value);
      wholeRecord(t, "ID", id);
    }
  });
}

void TInstall_Cli_Class::ReadFoldersMenu() {
  db::DataSet& t = dm().mtFoldersMenu;
  TdmSetupClient::open(t);
  ReadSection([&](const std::string& key, const std::string& value) {
    if (key == "FolderGroupID") {
      db::Value id = integerValue(value);
      opens(t, "GroupID", id);
    } else if (key == "FolderValueName") {
      sets(t, "ValueName", txt(value));
    } else if (key == "FolderName") {
      closes(t, "FolderName", txt(value));
    }
  });
}

void TInstall_Cli_Class::ReadShutCutsMenu() {
  db::DataSet& t = dm().mtShutCut;
  TdmSetupClient::open(t);
  ReadSection([&](const std::string& key, const std::string& value) {
    if (key == "ShutCutsGroupID") {
      db::Value id = integerValue(value);
      opens(t, "GroupID", id);
    } else if (key == "ShutCutName") {
      sets(t, "ShutCutName", txt(value));
    } else if (key == "ShutCutRunFile") {
      closes(t, "ShutCutRunFile", txt(value));
    }
  });
}

void TInstall_Cli_Class::ReadDirectoryInst() {
  db::DataSet& t = dm().mtDirInst;
  TdmSetupClient::open(t);
  ReadSection([&](const std::string& key, const std::string& value) {
    if (key == "ValueName")
      opens(t, "ValueName", txt(value));
    else if (key == "LabelNameDir")
      sets(t, "LabelNameDir", txt(value));
    else if (key == "DirectoryName")
      sets(t, "DirectoryName", txt(value));
    else if (key == "Ext")
      sets(t, "Ext", txt(value));
    else if (key == "IsFile")
      closes(t, "IsFile", txt(value));
  });
}

void TInstall_Cli_Class::ReadIniFiles() {
  db::DataSet& t = dm().mtGen_IniFiles;
  TdmSetupClient::open(t);
  ReadSection([&](const std::string& key, const std::string& value) {
    if (key == "GroupID") {
      db::Value id = integerValue(value);
      opens(t, "GroupID", id);
    } else if (key == "FileName") {
      sets(t, "IniFileName", txt(value));
    } else if (key == "ScriptFileName") {
      closes(t, "LocationScript", txt(value));
    }
  });
}

}  // namespace klonar::setup
