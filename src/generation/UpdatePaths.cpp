#include "generation/UpdatePaths.h"

#include "base/WinPath.h"

namespace klonar::generation {

UpdatePaths::UpdatePaths(std::string_view updateDirectory)
    : directory_(winpath::directoryForm(updateDirectory)) {}

std::string UpdatePaths::folder() const {
  return winpath::directoryForm(directory_ + "Tables");
}

std::string UpdatePaths::updateFile(std::string_view table) const {
  return folder() + std::string(table) + ".xml";
}

std::string UpdatePaths::tableListFile() const {
  return directory_ + "NameTables.xml";
}

}  // namespace klonar::generation
