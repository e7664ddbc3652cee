#pragma once

#include <gtest/gtest.h>

#include <QMdiArea>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/TextLog.h"
#include "framework/ui/QtPrompter.h"
#include "framework_ui/UiTestSupport.h"
#include "generation/RunServices.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"
#include "support/ScopedUiSettingsStore.h"
#include "support/TempDatabase.h"

namespace klonar::generation::ui {
class TfmGenDB;
}

namespace klonar::test {

// The generation windows in a frame of their own: a metadata database, an old database with
// GOODS (three rows) and KINDS, a new one with the same tables empty, the run services
// (a TextLog, the Qt events, the scripted prompter of the windows) and an options store in
// a temporary folder.
class GenUiFixture : public ::testing::Test {
 protected:
  GenUiFixture();
  ~GenUiFixture() override;

  // Project 1 over the old and new databases (oldPath/newPath: others).
  void addProject(const std::string& oldPath = {}, const std::string& newPath = {});
  // A catalogue row of project 1, used, with its key field.
  void addTable(int tableId, int sortTbl, const std::string& name, const std::string& key = "ID");
  void addScript(int id, const std::string& file, const std::string& text);
  // The generation window (made or brought to the front).
  generation::ui::TfmGenDB* openGen();
  // Closes every window of the frame and lets them go.
  void closeAll();

  // Every row of a query as "a|b|c" (<null> for nulls).
  static std::vector<std::string> rows(const TempDatabase& db, const std::string& sql);

  ScriptedUi ui;
  platform::TempFolder dir;
  TempDatabase meta, oldDb, newDb;
  std::unique_ptr<db::Connection> cnKlonar;
  framework::TextLog log;
  framework::ui::QtEvents events;
  platform::LocalFileSystem fs;
  generation::RunServices services;
  std::string optionsFile;
  std::optional<ScopedUiSettingsStore> settingsStore;
  QMdiArea frame;
};

}  // namespace klonar::test
