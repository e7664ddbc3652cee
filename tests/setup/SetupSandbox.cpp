#include "setup/SetupSandbox.h"

#include <filesystem>

#include "base/Text.h"
#include "base/WinPath.h"

namespace klonar::setup::test {

std::optional<std::string> ScriptedForms::chooseScript(const std::vector<std::string>& names) {
  shown_.push_back("chooser");
  chooserNames = names;
  return chosenScript;
}

PageResult ScriptedForms::next(SetupEngine& engine) {
  if (actions_.empty()) return PageResult::Next;
  Action a = std::move(actions_.front());
  actions_.pop_front();
  return a(engine);
}

PageResult ScriptedForms::showPage(WizardPage page, SetupEngine& engine) {
  shown_.push_back(SetupEngine::pageName(page));
  bool scripted = !actions_.empty();
  PageResult result = next(engine);
  if (page == WizardPage::Types && !scripted && engine.setupType() == SetupType::None)
    engine.chooseSetupType(SetupType::Maximal);
  return result;
}

SetupSandbox::SetupSandbox() {
  platform::LinuxDefaults d;
  d.keys[platform::kInterBaseKey].set("RootDirectory", "C:\\Firebird\\");
  platform::RegistryKey& shell = d.keys[platform::kShellFoldersKey];
  shell.set("Programs", "C:\\Menu\\Programs");
  shell.set("Startup", "C:\\Menu\\Startup");
  shell.set("Desktop", "C:\\Menu\\Desktop");
  shell.set("Start Menu", "C:\\Menu");
  d.windowsFolder = "C:\\Windows";
  d.systemFolder = "C:\\Windows\\System32";
  setRegistry(d);
  fs.createDirectories("C:\\Setup");
}

void SetupSandbox::setRegistry(platform::LinuxDefaults defaults, const std::string& profileIni) {
  fs.writeFile(kProfile, text::toCp1251(profileIni));
  registry_ = std::make_unique<platform::MachineRegistry>(
      platform::MachineProfile(fs.native(kProfile)), std::move(defaults));
  engine_.reset();
}

void SetupSandbox::write(const std::string& path, const std::string& utf8) {
  fs.createDirectories(winpath::folderDir(path));
  fs.writeFile(path, text::toCp1251(utf8));
}

std::optional<std::string> SetupSandbox::read(const std::string& path) {
  auto bytes = fs.readFile(path);
  if (!bytes) return std::nullopt;
  return text::fromCp1251(*bytes);
}

void SetupSandbox::script(const std::vector<std::string>& lines, const std::string& name) {
  std::string all;
  for (const std::string& l : lines)
    all += l + "\r\n";
  write("C:\\Setup\\" + name, all);
}

SetupEngine& SetupSandbox::newEngine() {
  engine_ = std::make_unique<SetupEngine>(
      SetupServices{fs, prompterOverride ? *prompterOverride : prompter, events, *registry_,
                    restart, formsOverride ? *formsOverride : forms,
                    [this]() -> std::unique_ptr<SetupLogWindow> {
                      if (logWindowOverride) return logWindowOverride();
                      auto w = std::make_unique<TextLogWindow>();
                      lastLog_ = w.get();
                      return w;
                    },
                    "C:\\Setup", workingFolder});
  lastLog_ = nullptr;
  return *engine_;
}

SetupEngine& SetupSandbox::engine() {
  return engine_ ? *engine_ : newEngine();
}

SetupEngine& SetupSandbox::load(const std::string& name) {
  SetupEngine& e = newEngine();
  e.createTables();
  e.loadScript("C:\\Setup\\" + name);
  return e;
}

std::map<std::string, std::string> SetupSandbox::tree() const {
  std::map<std::string, std::string> all;
  for (auto& e : std::filesystem::recursive_directory_iterator(fs.root())) {
    std::string name = std::filesystem::relative(e.path(), fs.root()).string();
    all[name] = e.is_directory() ? "<folder>" : fs.readFile(e.path().string()).value_or("?");
  }
  return all;
}

std::vector<std::string> SetupSandbox::logLines() const {
  return lastLog_ ? lastLog_->lines() : std::vector<std::string>{};
}

const std::string kPayload = "C:\\Setup\\Install\\Uchet\\";

std::vector<std::string> header(const std::string& dialogs) {
  std::vector<std::string> s{"[General Information]", "AppName=Учёт", "DefaultCatalogName=Uchet",
                             "[Dialogs]"};
  for (char d : dialogs)
    s.push_back(std::string("DialogsID=") + d);
  std::vector<std::string> dirs{"[DirectoryInst]",
                                "ValueName={INSTALLDIR}",
                                "LabelNameDir=Программа",
                                "DirectoryName={INSTALLDIR}",
                                "IsFile=N",
                                "ValueName={DB}",
                                "LabelNameDir=База",
                                "DirectoryName={INSTALLDIR}\\Data\\base.gdb",
                                "IsFile=Y",
                                "[Groups]",
                                "GroupID=1",
                                "GrouName=Программа",
                                "TypecalSetup=Y",
                                "MinimalSetup=Y",
                                "GroupID=2",
                                "GrouName=Данные",
                                "TypecalSetup=Y",
                                "MinimalSetup=N",
                                "GroupID=3",
                                "GrouName=Примеры",
                                "TypecalSetup=N",
                                "MinimalSetup=N"};
  s.insert(s.end(), dirs.begin(), dirs.end());
  return s;
}

void add(std::vector<std::string>& s, std::initializer_list<std::string> lines) {
  s.insert(s.end(), lines);
}

std::vector<std::string> fullScript(const std::string& dialogs) {
  auto s = header(dialogs);
  add(s, {"[Moduls]",
          "Source=Moduls\\gds32.dll",
          "[Files]",
          "Source=Files\\{INSTALLDIR}\\prog.exe",
          "DestDir={INSTALLDIR}\\",
          "GroupID=1",
          "TypeFile=Y",
          "Source=Files\\{INSTALLDIR}\\Data",
          "DestDir={INSTALLDIR}\\",
          "GroupID=2",
          "TypeFile=N",
          "[FoldersMenu]",
          "FolderGroupID=1",
          "FolderValueName={Uchet}",
          "FolderName={Program menu}\\Учёт",
          "[ShutCutsMenu]",
          "ShutCutsGroupID=1",
          "ShutCutName={Uchet}\\Учёт товаров",
          "ShutCutRunFile={INSTALLDIR}\\prog.exe",
          "[IniFiles]",
          "GroupID=1",
          "FileName={INSTALLDIR}\\prog.ini",
          "ScriptFileName={INSTALLDIR}\\prog.ini"});
  return s;
}

void payload(SetupSandbox& box) {
  box.write(kPayload + "Moduls\\gds32.dll", "module v2");
  box.write(kPayload + "Files\\{INSTALLDIR}\\prog.exe", "program v2");
  box.write(kPayload + "Files\\{INSTALLDIR}\\Data\\a.db", "a");
  box.write(kPayload + "Files\\{INSTALLDIR}\\Data\\sub\\b.db", "b");
  box.write(kPayload + "{INSTALLDIR}\\prog.ini", "[Base]\nPath={DB}\nRoot={INSTALLDIR}\\\n");
}

std::vector<std::string> rows(db::DataSet& table) {
  std::vector<std::string> out;
  if (!table.isActive()) return out;
  table.checkBrowseMode();
  for (int r = 0; r < table.recordCount(); ++r) {
    std::string row;
    for (int f = 0; f < table.fieldCount(); ++f) {
      const db::Value& v = table.valueAt(r, f);
      if (f) row += "|";
      row += table.field(f).name() + "=" +
             (v.isNull()                                        ? ""
              : table.field(f).type() == db::FieldType::Boolean ? (v.toBool() ? "Y" : "N")
                                                                : v.text());
    }
    out.push_back(row);
  }
  return out;
}

}  // namespace klonar::setup::test
