#include "SilentForms.h"

#include "CliOptions.h"
#include "setup/engine/SetupEngine.h"

namespace klonar::setup::silent {

void SilentForms::checkScript(SetupEngine& engine) {
  if (checked_) return;
  checked_ = true;
  if (!answers_.dirs.empty() && !engine.dialogSwitchedOn(DialogId::Directories))
    cli::usageError("--dir: the script shows no directory page");
  if ((answers_.type || answers_.groups) && !engine.dialogSwitchedOn(DialogId::Types))
    cli::usageError("--type: the script shows no setup type page");
}

std::optional<std::string> SilentForms::chooseScript(const std::vector<std::string>& names) {
  if (answers_.script) return answers_.script;
  std::string list;
  for (const std::string& n : names)
    list += (list.empty() ? "" : ", ") + n;
  cli::usageError("several scripts beside the program (" + list + "): choose one with --script");
}

PageResult SilentForms::showPage(WizardPage page, SetupEngine& engine) {
  checkScript(engine);
  switch (page) {
    case WizardPage::Directories:
      enterDirectories(engine);
      break;
    case WizardPage::Types:
      engine.chooseSetupType(answers_.type.value_or(SetupType::Maximal));
      break;
    case WizardPage::UserGroups:
      markGroups(engine);
      break;
    default:
      break;
  }
  return PageResult::Next;
}

void SilentForms::enterDirectories(SetupEngine& engine) {
  db::DataSet& dirs = engine.tables().mtDirInst;
  for (const auto& [name, path] : answers_.dirs) {
    if (!dirs.isActive() || !dirs.locate("ValueName", db::Value::text(name)))
      cli::usageError("--dir: the script has no directory entry " + name);
    dirs.edit();
    dirs.field("RealPath").setText(path);
    engine.confirmDirectoryEdit();
  }
}

void SilentForms::markGroups(SetupEngine& engine) {
  if (!answers_.groups) return;
  db::DataSet& groups = engine.tables().mtGroups;
  std::set<long long> known;
  forEachRecord(groups, [&] { known.insert(fieldInt(groups, "GroupSetupID")); });
  for (long long id : *answers_.groups)
    if (!known.count(id))
      cli::usageError("--groups: the script has no group " + std::to_string(id));
  forEachRecord(groups, [&] {
    groups.edit();
    groups.field("Checked").setValue(
        db::Value::boolean(answers_.groups->count(fieldInt(groups, "GroupSetupID")) > 0));
    groups.post();
  });
}

SetupForms::EndChoice SilentForms::end(SetupEngine&) {
  return answers_.restart ? EndChoice::RestartNow : EndChoice::RestartLater;
}

}  // namespace klonar::setup::silent
