#pragma once

#include "Command.h"

namespace klonar::cli {

// init-metadata PATH: a new metadata database with every table the designer keeps.
class InitMetadataCommand : public Command {
 public:
  std::string name() const override { return "init-metadata"; }
  std::string summary() const override {
    return "create a new metadata database (dialect 1, WIN1251) at PATH";
  }
  std::vector<ArgumentSpec> arguments() const override { return {{"PATH", ValueKind::File}}; }
  int run(CliContext& context) override;
};

// init-settings PATH: a new settings store database.
class InitSettingsCommand : public Command {
 public:
  std::string name() const override { return "init-settings"; }
  std::string summary() const override {
    return "create a new settings store database (window and grid states) at PATH";
  }
  std::vector<ArgumentSpec> arguments() const override { return {{"PATH", ValueKind::File}}; }
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
