#include "generation/FullRun.h"

#include "db/DataSet.h"
#include "framework/Log.h"
#include "generation/CopyPasses.h"
#include "generation/GenDB.h"

namespace klonar::generation {

void FullRun::sbCopyClick() {
  if (w_.options().cnSinhronizeScript) w_.sbSynhronizeScrClick();
  ProjectIni();
  CopyInf();
  ProjectDone();
}

void FullRun::ProjectIni() {
  RunServices& s = w_.services();
  w_.ResetRun();
  w_.ConnectSource();
  w_.ConnectRecipient();
  s.emptyLine();
  w_.SelectScripts(ScriptSelection::BeforeCopy);
  w_.RunSelectedScripts();
  w_.sbCreateGeneratorClick();
  if (w_.options().cbRunScriptBeforeCopy) {
    w_.SelectScripts(ScriptSelection::AfterCopy);
    w_.RunSelectedScripts();
  }
  s.emptyLine();
  w_.DisableTriggers();
  w_.DisableIndexes();
  w_.DropForeignKeys();
}

void FullRun::CopyInf() {
  RunServices& s = w_.services();
  db::DataSet& t = w_.catalogue();
  db::DataSet& f = w_.filters();
  if (!t.isActive()) t.open();
  t.first();
  while (!t.eof()) {
    std::string table = t["TABLENAME"].asText();
    std::vector<std::string> filterRows;
    if (!f.isEmpty()) {
      for (f.first(); !f.eof(); f.next())
        filterRows.push_back(f["FILTERTABLE"].asText());
    }
    for (const std::string& filter : CopyPasses::filters(t["ISISPOLZ"].asText(), filterRows))
      w_.Convert(table, filter);
    s.plain("---");
    s.refresh();
    t.next();
  }
}

void FullRun::ProjectDone() {
  RunServices& s = w_.services();
  w_.ConnectRecipient();
  w_.RestoreForeignKeys();
  w_.sbActiveAllTriggerClick();
  w_.sbActiveAllIndexClick();
  w_.sbAlterGeneratClick();
  w_.ConnectRecipient();
  if (!w_.options().cbRunScriptBeforeCopy) {
    w_.SelectScripts(ScriptSelection::AfterCopy);
    w_.RunSelectedScripts();
  }
  s.DisconnectSource();
  w_.DisconnectRecipient();
  s.logCounters();
}

}  // namespace klonar::generation
