#pragma once

#include "Command.h"

namespace klonar::cli {

// sample: builds the sample generation project (the one `make demo` and the designer's
// "Пример проекта" show) in the folder "sample" of the data folder and in the metadata
// database; an earlier sample there is rebuilt. Prints the project's PROJECTID.
class SampleCommand : public Command {
 public:
  std::string name() const override { return "sample"; }
  std::string summary() const override {
    return "build the sample generation project in the data folder and the metadata database";
  }
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
