#include "generation/Planner.h"

#include <set>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Transaction.h"
#include "framework/Events.h"
#include "framework/Log.h"
#include "generation/CopyPasses.h"
#include "generation/CopyPlanner.h"
#include "generation/GenDB.h"
#include "generation/PlanJson.h"
#include "generation/PlanReport.h"
#include "generation/RowObjects.h"
#include "generation/SchemaPlanner.h"
#include "generation/ScriptRunner.h"
#include "platform/FileSystem.h"

namespace klonar::generation {
namespace {

using Object = GenerationPlan::Object;

// Opens a working connection with the login the run would use; "" or the failure.
std::string open(db::Connection& c, const std::string& database, const LoginFields& login) {
  RunServices::applyLogin(c, database, login);
  try {
    c.open();
    return {};
  } catch (const Error& e) {
    return e.text();
  }
}

bool createsTriggerOn(const std::vector<Object>& objects, const std::string& table) {
  for (const Object& o : objects)
    if ((o.kind == Object::Kind::KeyTrigger || o.kind == Object::Kind::LogTrigger) &&
        text::sameText(o.table, text::trim(table)))
      return true;
  return false;
}

}  // namespace

GenerationPlan Planner::build() {
  GenerationPlan plan;
  const GenerationOptions& o = w_.options();
  plan.projectId = w_.currentProjectId();
  plan.projectName = w_.projectValue("NAMEPROJECT");
  plan.source = w_.projectValue("OLDALIASNAME");
  plan.recipient = w_.projectValue("ALIASNAME");
  plan.foreignKeysOn = o.foreignKeysOn();
  plan.scriptsOn = o.runScripts;
  plan.syncScripts = o.synchroniseScript;

  RunServices& s = w_.services();
  db::Connection source, recipient;
  source.setFileSystem(&s.fileSystem());
  recipient.setFileSystem(&s.fileSystem());
  plan.sourceFailure = open(source, plan.source, w_.passwords().source);
  plan.recipientFailure = open(recipient, plan.recipient, w_.passwords().recipient);
  if (!plan.readable()) return plan;

  db::Transaction sourceTr(source, db::Transaction::Access::ReadOnly);
  db::Transaction recipientTr(recipient, db::Transaction::Access::ReadOnly);
  CopyPlanner copies(source, sourceTr, recipient, recipientTr, s.events(), s.log());
  copies.setTriggersLocked(o.disableTriggers);
  SchemaPlanner schema(recipient, recipientTr);
  planCatalogue(plan, copies, schema);
  s.log().setLabel("");
  if (plan.cancelled) return plan;
  if (!o.disableTriggers) {
    for (GenerationPlan::Copy& c : plan.copies)
      c.triggersFire = c.triggersFire || createsTriggerOn(plan.objects, c.table);
  }
  if (plan.foreignKeysOn) plan.foreignKeys = schema.foreignKeys();
  planScripts(plan);
  return plan;
}

void Planner::planCatalogue(GenerationPlan& plan, CopyPlanner& copies, SchemaPlanner& schema) {
  // Copies of the window's own queries, so that its cursors stay where they are.
  db::DataSet catalogue(w_.cnKlonar()), filters(w_.cnKlonar());
  catalogue.setCommandText(w_.catalogue().commandText());
  catalogue.setParam("PROJECTID", db::Value::integer(plan.projectId));
  catalogue.open();
  filters.setCommandText(w_.filters().commandText());
  std::string logTable = w_.projectValue("LOGTABLENAME");
  framework::Events& events = w_.services().events();
  for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
    RowObjects row(RowObjects::current(catalogue), w_.options(), logTable);
    schema.addRow(row, plan.objects);
    filters.close();
    filters.setParam("TableID", catalogue["TABLEID"].value());
    filters.open();
    std::vector<std::string> filterRows;
    for (filters.first(); !filters.eof(); filters.next())
      filterRows.push_back(filters["FILTERTABLE"].asText());
    for (const std::string& filter :
         CopyPasses::filters(catalogue["ISISPOLZ"].asText(), filterRows)) {
      events.processEvents();
      plan.cancelled = events.cancelled();
      if (!plan.cancelled) plan.copies.push_back(copies.plan(row.row().table, filter));
      plan.cancelled = plan.cancelled || copies.cancelled();
      if (plan.cancelled) return;
    }
  }
}

void Planner::planScripts(GenerationPlan& plan) {
  const GenerationOptions& o = w_.options();
  platform::FileSystem& fs = w_.services().fileSystem();
  using When = GenerationPlan::Script::When;
  std::set<int> selected;
  // The run's two selections, then every used script that neither of them holds.
  for (ScriptSelection mode :
       {ScriptSelection::BeforeCopy, ScriptSelection::AfterCopy, ScriptSelection::All}) {
    When when = mode == ScriptSelection::All          ? When::Never
                : mode == ScriptSelection::BeforeCopy ? When::BeforeCopy
                : o.runScriptsBeforeCopy              ? When::AfterCopyEarly
                                                      : When::AfterCopy;
    // In the script grid's order, as the run selects them.
    framework::QueryOrder& order = w_.scriptOrder();
    db::DataSet list(w_.cnKlonar());
    list.setCommandText(order.rewrite(ScriptRunner::selectionQuery(plan.projectId, mode),
                                      *order.DBGridEh, nullptr));
    list.open();
    for (list.first(); !list.eof(); list.next()) {
      if (text::trim(list["ISISPOLZ"].asText()) != "Y") continue;
      int id = static_cast<int>(list["SCRIPTFILEID"].value().toInt());
      if (when == When::Never ? selected.count(id) > 0 : !selected.insert(id).second) continue;
      std::string file = list["SCRIPTFILENAME"].asText();
      GenerationPlan::Script script;
      script.when = when;
      script.id = id;
      script.file = file;
      script.fileExists = !text::trim(file).empty() && fs.isFile(file);
      script.textEmpty = text::trim(list["SCRIPTDATA"].asText()).empty();
      plan.scripts.push_back(script);
    }
  }
}

GenerationPlan Planner::report(GenDB& window, framework::Log& log) {
  GenerationPlan plan = Planner(window).build();
  PlanReport::write(plan, log);
  return plan;
}

std::string Planner::json(GenDB& window) {
  return PlanJson::build(Planner(window).build());
}

}  // namespace klonar::generation
