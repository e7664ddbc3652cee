#include "shell/DatabaseListModel.h"

#include "base/Error.h"
#include "base/Text.h"
#include "framework/Prompter.h"
#include "platform/FileSystem.h"
#include "platform/MachineProfile.h"

namespace klonar::shell {

const char* DatabaseListModel::columnName(int column) {
  static const char* const kNames[DatabaseListEntry::kColumns] = {
      "NameDB",           "PathDB",       "DefaultDB",  "RootPath",     "InterBaseFolder",
      "IniDataBase",      "FoneMusic",    "HelpDir",    "MainHelpFile", "SkinFolder",
      "MetaDataFileName", "IBServerName", "MetaDataSys"};
  return column >= 0 && column < DatabaseListEntry::kColumns ? kNames[column] : "";
}

size_t DatabaseListModel::columnSize(int column) {
  return column >= kFoneMusic && column <= kSkinFolder ? 1024 : 255;
}

DatabaseListModel::DatabaseListModel(framework::Prompter& prompter, platform::FileSystem& fs,
                                     const platform::MachineProfile& profile, std::string path)
    : prompter_(prompter), fs_(fs), profile_(profile), path_(std::move(path)) {}

void DatabaseListModel::load() {
  rows_.clear();
  auto entries = DatabaseList::read(fs_, path_);
  if (!entries) {
    prompter_.errorBox("Не найден файл с списком баз данных");
  } else {
    rows_ = std::move(*entries);
  }
  for (DatabaseListEntry& e : rows_) {
    for (int c = 0; c < DatabaseListEntry::kColumns; ++c)
      e.column[c] = text::left(e.column[c], columnSize(c));
    if (e.column[kInterBaseFolder].empty())
      e.column[kInterBaseFolder] =
          text::left(profile_.registryValue(kInterBaseKey, "RootDirectory"), 255);
  }
  current_ = rows_.empty() ? -1 : 0;
}

void DatabaseListModel::setCurrent(int row) {
  if (row >= 0 && row < rowCount()) current_ = row;
}

std::string DatabaseListModel::value(int column) const {
  if (current_ < 0 || column < 0 || column >= DatabaseListEntry::kColumns) return {};
  return rows_[static_cast<size_t>(current_)].column[column];
}

void DatabaseListModel::setValue(int column, std::string_view value) {
  if (current_ < 0 || column < 0 || column >= DatabaseListEntry::kColumns) return;
  if (column == kDefaultDB) {
    setDefault(text::trim(value) == "Да");
    return;
  }
  rows_[static_cast<size_t>(current_)].column[column] = text::left(value, columnSize(column));
}

bool DatabaseListModel::isDefault() const {
  return current_ >= 0 && rows_[static_cast<size_t>(current_)].isDefault();
}

void DatabaseListModel::setDefault(bool on) {
  if (current_ < 0) return;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (static_cast<int>(i) == current_) {
      rows_[i].column[kDefaultDB] = on ? "Да" : "Нет";
    } else if (on) {
      rows_[i].column[kDefaultDB] = "Нет";
    }
  }
}

void DatabaseListModel::appendRow() {
  DatabaseListEntry e;
  e.column[kDefaultDB] = "Нет";
  rows_.push_back(e);
  current_ = rowCount() - 1;
}

void DatabaseListModel::copy() {
  if (current_ < 0) return;
  DatabaseListEntry e = rows_[static_cast<size_t>(current_)];
  e.column[kDefaultDB] = "Нет";
  rows_.push_back(e);
  current_ = rowCount() - 1;
}

bool DatabaseListModel::remove() {
  if (current_ < 0) return false;
  if (prompter_.askYesNo("Удалить из списка эту базу данных?", "Удаление",
                         framework::Icon::Question) != framework::Answer::Yes)
    return false;
  rows_.erase(rows_.begin() + current_);
  if (current_ >= rowCount()) current_ = rowCount() - 1;
  return true;
}

bool DatabaseListModel::save() {
  std::string name = value(kNameDB);
  if (!fs_.exists(path_) &&
      prompter_.askYesNo("Файла со списком путей не найдено!\rСоздать новый ?", "Внимание",
                         framework::Icon::Warning) != framework::Answer::Yes)
    return false;
  std::string why;
  if (!DatabaseList::write(fs_, path_, rows_, &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + path_ + ": " + why);
  for (int i = 0; i < rowCount(); ++i) {
    if (rows_[static_cast<size_t>(i)].column[kNameDB] == name) {
      current_ = i;
      break;
    }
  }
  return true;
}

}  // namespace klonar::shell
