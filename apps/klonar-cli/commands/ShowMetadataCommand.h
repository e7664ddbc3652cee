#pragma once

#include "Command.h"

namespace klonar::cli {

// show-metadata: every table of the metadata database with its columns and row count.
class ShowMetadataCommand : public Command {
 public:
  std::string name() const override { return "show-metadata"; }
  std::string summary() const override {
    return "list the tables of the metadata database with their columns and row counts";
  }
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
