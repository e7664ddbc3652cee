#pragma once

#include "Command.h"

namespace klonar::cli {

// build-installer --project ID [--root DIR]: "Создание инсталлятора" for one project of the
// metadata database. DIR is the designer's folder (default: its data folder); the
// installer goes below DIR + "Installs\". Log lines on stdout, then the script's and the
// payload's places. Exit 0; 3 when a row failed to copy (it is left out of the script);
// 1 when the build ended by an error or wrote no script.
class BuildInstallerCommand : public Command {
 public:
  std::string name() const override { return "build-installer"; }
  std::string summary() const override {
    return "build the installer of an installation project below DIR/Installs "
           "(the script and its payload)";
  }
  std::vector<OptionSpec> options() const override;
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
