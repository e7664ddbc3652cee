#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Events.h"
#include "framework/ScriptedPrompter.h"
#include "platform/FakeRestart.h"
#include "platform/MachineRegistry.h"
#include "platform/TempDriveFileSystem.h"
#include "setup/engine/SetupEngine.h"
#include "setup/engine/SetupForms.h"
#include "setup/engine/TextLogWindow.h"

namespace klonar::setup::test {

// Pages that answer from a queue: each shown page takes the next action (or "Далее >"
// when the queue is empty; on the type page that keeps the preselected type, maximal on
// the first visit) and records its name in shown().
class ScriptedForms : public SetupForms {
 public:
  using Action = std::function<PageResult(SetupEngine&)>;
  // The next page's answer.
  void queue(PageResult result) {
    actions_.push_back([result](SetupEngine&) { return result; });
  }
  void queue(Action action) { actions_.push_back(std::move(action)); }
  std::optional<std::string> chosenScript;  // what the chooser returns
  EndChoice endChoice = EndChoice::RestartLater;

  std::optional<std::string> chooseScript(const std::vector<std::string>& names) override;
  PageResult showPage(WizardPage page, SetupEngine& e) override;
  EndChoice end(SetupEngine& e) override {
    shown_.push_back("end");
    return endChoice;
  }

  const std::vector<std::string>& shown() const { return shown_; }
  // The script names the chooser was shown with.
  std::vector<std::string> chooserNames;

 private:
  PageResult next(SetupEngine& engine);
  std::deque<Action> actions_;
  std::vector<std::string> shown_;
};

// A whole target machine in a temporary folder mapped as C:: the setup program and its
// script in C:\Setup (also the working folder), the payload below C:\Setup\Install\, the
// shell folders below C:\Menu, the system folder C:\Windows\System32, Firebird at
// C:\Firebird\ (as defaults of an empty machine profile C:\machine.ini).
class SetupSandbox {
 public:
  SetupSandbox();
  // The machine profile file of the sandbox.
  static constexpr const char* kProfile = "C:\\machine.ini";
  // Replaces the registry (for the database server and shell folder cases): the defaults
  // and the profile file's text.
  void setRegistry(platform::LinuxDefaults defaults, const std::string& profileIni = {});

  // Writes a text file (UTF-8 in, Windows-1251 with the line ends as given out).
  void write(const std::string& path, const std::string& utf8);
  // The file's text, Windows-1251 decoded; nothing when it is missing.
  std::optional<std::string> read(const std::string& path);
  // Writes the script C:\Setup\<name>: the lines joined with CR LF.
  void script(const std::vector<std::string>& lines, const std::string& name = "prog.isr");

  SetupEngine& engine();
  // A fresh engine (the next run).
  SetupEngine& newEngine();
  // Creates the tables and loads C:\Setup\prog.isr.
  SetupEngine& load(const std::string& name = "prog.isr");
  // Every folder and file below C: (native relative path to its bytes, "<folder>" for a
  // folder), to compare a machine before and after.
  std::map<std::string, std::string> tree() const;
  // The lines of the last copy run's log window.
  std::vector<std::string> logLines() const;
  TextLogWindow* lastLog() const { return lastLog_; }

  // The pages and the log window of the next engine: the scripted ones unless set.
  SetupForms* formsOverride = nullptr;
  // The working folder of the next engine (the program's folder is always C:\Setup).
  std::string workingFolder = "C:\\Setup";
  framework::Prompter* prompterOverride = nullptr;
  std::function<std::unique_ptr<SetupLogWindow>()> logWindowOverride;

  platform::TempDriveFileSystem fs;
  framework::ScriptedPrompter prompter{framework::Answer::Yes};
  framework::NoEvents events;
  platform::FakeRestart restart;
  ScriptedForms forms;

 private:
  std::unique_ptr<platform::MachineRegistry> registry_;
  std::unique_ptr<SetupEngine> engine_;
  TextLogWindow* lastLog_ = nullptr;
  std::vector<std::string> lastLines_;
};

// The demo program "Учёт" (C:\Setup\prog.isr): its payload folder, the script's first part
// (general information, the dialogs given, two directory entries, three groups) and the
// whole script: a module, a file, a folder, a menu folder with a shortcut, an ini file.
extern const std::string kPayload;
std::vector<std::string> header(const std::string& dialogs);
void add(std::vector<std::string>& s, std::initializer_list<std::string> lines);
std::vector<std::string> fullScript(const std::string& dialogs = "67");
// Writes the demo's payload below kPayload.
void payload(SetupSandbox& box);

// Rows of a table as "field=value|field=value" texts, for exact comparisons.
std::vector<std::string> rows(db::DataSet& table);

}  // namespace klonar::setup::test
