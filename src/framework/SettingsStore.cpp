#include "framework/SettingsStore.h"

#include "base/Error.h"
#include "base/IniFile.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "framework/Prompter.h"
#include "framework/Transliteration.h"
#include "framework/UserSettings.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

namespace klonar::framework {
namespace {

constexpr const char* kNoModule = "Не инициализировано хранилище настроек!";
constexpr size_t kSectionNameLength = 75;

// The first column of the first row of a query with parameters (null when no row).
db::Value scalar(db::Connection& c, std::string_view sql,
                 std::initializer_list<std::pair<const char*, db::Value>> params) {
  db::Statement st(c);
  st.prepare(sql);
  for (const auto& [name, value] : params)
    st.setParam(name, value);
  st.execute();
  db::Value v = st.fetch() ? st.value(0) : db::Value();
  st.close();
  return v;
}

int nextNumber(const db::Value& max) {
  return max.isNull() ? 1 : static_cast<int>(max.toInt()) + 1;
}

void writeIniFile(platform::FileSystem& fs, const std::string& path, const IniFile& ini) {
  std::string why;
  if (!fs.writeFile(path, ini.serialize(), &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + path + ": " + why);
}

}  // namespace

// The settings data module: the connection cnIni_DB.
struct SettingsStore::TdmIni_DBs {
  db::Connection cnIni_DB;
};

SettingsStore::SettingsStore(Prompter& prompter, platform::FileSystem& fs)
    : prompter_(prompter), fs_(fs), userSets_(&framework::userSets()) {}

SettingsStore::~SettingsStore() = default;

std::string SettingsStore::iniPath() const {
  if (!iniFileName_.empty()) return iniFileName_;
  return winpath::changeExtension(platform::programPath().string(), ".INI");
}

void SettingsStore::setUser(std::string userName, std::string password) {
  userName_ = std::move(userName);
  password_ = std::move(password);
}

std::string SettingsStore::userKey() const {
  return userName_.empty() ? " " : userName_;
}

std::string SettingsStore::nameFor(std::string_view ownName, std::string_view exeName) const {
  if (!ownName.empty()) return std::string(ownName);
  if (!loginStoreName_.empty()) return loginStoreName_;
  return winpath::changeExtension(winpath::namePart(exeName) + "_ini", ".GDB");
}

db::Connection* SettingsStore::connection() {
  return module_ ? &module_->cnIni_DB : nullptr;
}

bool SettingsStore::requireModule() {
  if (module_) return true;
  // An unavailable store has said why once; its operations do nothing.
  if (!unavailable_) prompter_.message(kNoModule);
  return false;
}

void SettingsStore::connect() {
  if (type_ != kDatabase || module_) return;
  if (unavailable_ && storeName_ == failedStore_) return;
  if (text::isBlank(storeName_)) prompter_.message("Не указана база данных хранилища настроек!");
  openModule();
}

std::string SettingsStore::unavailableText() const {
  return "Не удаётся открыть хранилище настроек " + failedStore_ +
         ", поэтому расположение окон и таблиц в этом сеансе не сохраняется.\r" + failure_;
}

void SettingsStore::openModule() {
  auto module = std::make_unique<TdmIni_DBs>();
  db::ConnectionParams p;
  p.database = storeName_;
  p.user = transliterate(userName_);
  p.password = transliterate(password_);
  p.dialect = 1;
  p.charset = "WIN1251";
  module->cnIni_DB.setParams(p);
  module->cnIni_DB.setFileSystem(&fs_);
  try {
    module->cnIni_DB.open();
    // A database without the store's tables (another database named by mistake) cannot
    // keep settings either.
    module->cnIni_DB.execute("select PROJID, PROGNAME, USERNAME from PROJECTS where 1 = 0");
    module->cnIni_DB.execute("select SECTIONID, SECTIONNAME, INIINFO from SECTIONS where 1 = 0");
  } catch (const Error& e) {
    unavailable_ = true;
    failedStore_ = storeName_;
    failure_ = e.text();
    prompter_.message(unavailableText(), "Хранилище настроек", Icon::Warning);
    return;
  }
  unavailable_ = false;
  failedStore_.clear();
  failure_.clear();
  module_ = std::move(module);
}

void SettingsStore::reconnect() {
  if (!module_) {
    if (unavailable_ && type_ == kDatabase) openModule();
    return;
  }
  module_->cnIni_DB.close();
  module_->cnIni_DB.open();
}

void SettingsStore::selectProgram(std::string_view programName) {
  programName_ = std::string(programName);
  projId_ = 0;
  if (type_ != kDatabase) return;
  if (!requireModule()) return;
  db::Connection& c = module_->cnIni_DB;
  db::Value id = scalar(
      c,
      "select PROJID from PROJECTS where PROGNAME = :PROGNAME and "
      "USERNAME = :USERNAME order by PROJID",
      {{"PROGNAME", db::Value::text(programName_)}, {"USERNAME", db::Value::text(userKey())}});
  if (!id.isNull()) {
    projId_ = static_cast<int>(id.toInt());
    return;
  }
  projId_ = nextNumber(scalar(c, "select max(PROJID) from PROJECTS", {}));
  db::Statement ins(c);
  ins.prepare(
      "insert into PROJECTS (PROJID, PROGNAME, USERNAME) values (:PROJID, :PROGNAME, :USERNAME)");
  ins.setParam("PROJID", db::Value::integer(projId_));
  ins.setParam("PROGNAME", db::Value::text(programName_));
  ins.setParam("USERNAME", db::Value::text(userKey()));
  ins.execute();
}

void SettingsStore::selectSection(std::string_view sectionName) {
  sectionName_ = text::left(sectionName, kSectionNameLength);
  keys_.clear();
  sectionText_.clear();
  ownRow_ = false;
  sectionId_ = 0;
  keysOpen_ = false;
  if (type_ != kDatabase) {
    keysOpen_ = true;
    return;
  }
  if (!requireModule()) return;
  keysOpen_ = true;
  db::Connection& c = module_->cnIni_DB;
  db::Statement own(c);
  own.prepare(
      "select SECTIONID, INIINFO from SECTIONS where PROJID = :PROJID and "
      "SECTIONNAME = :SECTIONNAME order by SECTIONID");
  own.setParam("PROJID", db::Value::integer(projId_));
  own.setParam("SECTIONNAME", db::Value::text(sectionName_));
  own.execute();
  if (own.fetch()) {
    ownRow_ = true;
    sectionId_ = static_cast<int>(own.value(0).toInt());
    sectionText_ = own.value(1).text();
    own.close();
    return;
  }
  own.close();
  if (userSets_ && !text::isBlank(userSets_->Security.DefaultLoadUser)) {
    db::Value text = scalar(c,
                            "select s.INIINFO from SECTIONS s join PROJECTS p on "
                            "p.PROJID = s.PROJID where p.PROGNAME = :PROGNAME and "
                            "p.USERNAME = :USERNAME and s.SECTIONNAME = :SECTIONNAME "
                            "order by s.PROJID, s.SECTIONID",
                            {{"PROGNAME", db::Value::text(programName_)},
                             {"USERNAME", db::Value::text(userSets_->Security.DefaultLoadUser)},
                             {"SECTIONNAME", db::Value::text(sectionName_)}});
    sectionText_ = text.text();
  }
  sectionId_ = nextNumber(scalar(c, "select max(SECTIONID) from SECTIONS where PROJID = :PROJID",
                                 {{"PROJID", db::Value::integer(projId_)}}));
}

void SettingsStore::readKeys() {
  if (type_ != kDatabase) return;
  keys_ = SectionKeys::parse(sectionText_);
}

std::string SettingsStore::readValue(std::string_view ident, std::string_view def) const {
  if (type_ == kIniFile) {
    IniFile ini = platform::readIniFile(fs_, iniPath());
    return ini.hasKey(sectionName_, ident) ? ini.readString(sectionName_, ident) : std::string(def);
  }
  auto v = keys_.value(ident);
  return v ? *v : std::string(def);
}

std::string SettingsStore::readText() const {
  return type_ == kDatabase ? sectionText_ : std::string();
}

void SettingsStore::writeValue(std::string_view ident, std::string_view value) {
  if (type_ == kIniFile) {
    IniFile ini = platform::readIniFile(fs_, iniPath());
    ini.writeString(sectionName_, ident, value);
    writeIniFile(fs_, iniPath(), ini);
    return;
  }
  if (!keysOpen_) {
    if (!unavailable_) prompter_.message("Не открыта таблица переменных!");
    return;
  }
  keys_.set(ident, value);
}

void SettingsStore::writeKeys() {
  if (type_ != kDatabase) return;
  if (!requireModule()) return;
  postSectionText(keys_.text());
}

void SettingsStore::writeText(std::string_view text) {
  if (type_ != kDatabase) return;
  if (!requireModule()) return;
  postSectionText(std::string(text));
}

void SettingsStore::postSectionText(const std::string& text) {
  db::DataSet row(module_->cnIni_DB);
  row.setCommandText("select * from SECTIONS where PROJID = :PROJID and SECTIONID = :SECTIONID");
  row.setParam("PROJID", db::Value::integer(projId_));
  row.setParam("SECTIONID", db::Value::integer(sectionId_));
  row.setKeyFields({"PROJID", "SECTIONID"});
  row.onReconcileError = [this](db::DataSet&, const Error& e) { prompter_.errorBox(e.text()); };
  row.afterPost = [](db::DataSet& ds) { db::applyAfterChange(ds); };
  row.open();
  if (row.isEmpty()) {
    row.append();
    row.field("SECTIONID").setInt(sectionId_);
    row.field("PROJID").setInt(projId_);
    row.field("SECTIONNAME").setText(sectionName_);
  } else {
    row.edit();
  }
  row.field("INIINFO").setText(text);
  row.post();
  ownRow_ = true;
  sectionText_ = text;
}

void SettingsStore::deleteSection() {
  if (type_ == kIniFile) {
    IniFile ini = platform::readIniFile(fs_, iniPath());
    if (!ini.hasSection(sectionName_)) return;
    ini.eraseSection(sectionName_);
    writeIniFile(fs_, iniPath(), ini);
    return;
  }
  if (!requireModule()) return;
  db::Statement st(module_->cnIni_DB);
  st.prepare("EXECUTE PROCEDURE DEL_INI_INFO(:USERNAME, :PROGNAME, :SECTIONNAME)");
  st.setParam("USERNAME", db::Value::text(userKey()));
  st.setParam("PROGNAME", db::Value::text(programName_));
  st.setParam("SECTIONNAME", db::Value::text(sectionName_));
  st.execute();
  ownRow_ = false;
  sectionText_.clear();
  keys_.clear();
}

}  // namespace klonar::framework
