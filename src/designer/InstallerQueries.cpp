#include "designer/InstallerQueries.h"

#include "db/DataSet.h"

namespace klonar::designer {

InstallerQueries::InstallerQueries(db::Connection& metadata, std::int64_t projectId)
    : metadata_(metadata) {
  generalInfo_ = make("select * from GENERALINFO where PROJECTID = :PROJECTID", projectId);
  moduleFiles_ = make(
      "select S.PROJECTID, S.MODULEID, S.MODUL_ID, F.FILESMODULEID, F.SOURCEFULENAME "
      "from SETSMODULS S left join FILESMODULE F on F.MODULEID = S.MODULEID "
      "where S.PROJECTID = :PROJECTID",
      projectId);
  copyFiles_ = make(
      "select C.GROUPSETUPID, C.PROJECTID, C.COPYFILESID, C.SOURCEFILENAME, C.WRITEFILETO, "
      "C.TYPEDIRINSTID, T.ISFILE from COPYFILES C "
      "left join TYPEDIRINST T on T.TYPEDIRINSTID = C.TYPEDIRINSTID "
      "where C.PROJECTID = :PROJECTID",
      projectId);
  foldersMenu_ = make("select * from FOLDERSMENU where PROJECTID = :PROJECTID", projectId);
  groups_ = make("select * from GROUPSETUP where PROJECTID = :PROJECTID", projectId);
  shortcuts_ = make("select * from SHUTCUTS where PROJECTID = :PROJECTID", projectId);
  dialogs_ = make("select * from SETUPDIALOGS where PROJECTID = :PROJECTID", projectId);
  directories_ = make(
      "select D.VALUENAME, D.PROJECTID, D.TYPEDIRINSTID, D.LABELNAMEDIR, D.DIRECTORYNAME, "
      "T.ISFILE, T.EXT from DIRECTORYINST D "
      "left join TYPEDIRINST T on T.TYPEDIRINSTID = D.TYPEDIRINSTID "
      "where D.PROJECTID = :PROJECTID",
      projectId);
  iniFiles_ = make("select * from INIFILES where PROJECTID = :PROJECTID", projectId);
}

InstallerQueries::~InstallerQueries() = default;

std::unique_ptr<db::DataSet> InstallerQueries::make(const char* sql, std::int64_t projectId) {
  auto q = std::make_unique<db::DataSet>(metadata_);
  q->setCommandText(sql);
  q->setParam("PROJECTID", db::Value::integer(projectId));
  q->setReadOnly(true);
  return q;
}

db::DataSet& InstallerQueries::open(db::DataSet& query) {
  if (!query.isActive()) query.open();
  return query;
}

}  // namespace klonar::designer
