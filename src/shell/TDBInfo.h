#pragma once

#include <string>

namespace klonar::shell {

// The database entry chosen at login: the paths of the metadata, settings and help
// locations. Filled from the default line of the list file at each login; other parts
// read it and never write it.
struct TDBInfo {
  std::string RootPath;
  std::string PathDB;
  std::string InterBaseFolder;
  std::string IBServerName;
  std::string MetaDataFileName;
  std::string IniDataBase;
  std::string FoneMusic;
  std::string HelpDir;
  std::string MainHelpFile;
  std::string SkinFolder;
  std::string MetaDataSys;
};

}  // namespace klonar::shell
