#include "formats/Importer.h"

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"
#include "formats/ValueConversion.h"
#include "framework/Events.h"
#include "framework/Log.h"
#include "framework/Progress.h"

namespace klonar::formats {

namespace {

constexpr long long kStep = 256;

std::string shownValue(const db::Value& v) {
  if (v.isNull()) return "<null>";
  std::string t = text::replaceAll(text::replaceAll(cellText(v), "\r", "\\r"), "\n", "\\n");
  if (text::length(t) > 60) t = text::left(t, 60) + "...";
  return t;
}

}  // namespace

Importer::Importer(framework::Log& log, framework::Events& events, framework::Progress* progress)
    : log_(log), events_(events), progress_(progress) {}

std::vector<int> Importer::mappingByName(const std::vector<std::string>& fileColumns,
                                         const std::vector<db::ColumnInfo>& sinkColumns,
                                         const std::vector<std::string>& titles) {
  std::vector<int> out;
  for (size_t s = 0; s < sinkColumns.size(); ++s) {
    int found = -1;
    for (size_t f = 0; f < fileColumns.size() && found < 0; ++f) {
      std::string name = text::trim(fileColumns[f]);
      if (text::sameText(name, sinkColumns[s].name) ||
          (s < titles.size() && !titles[s].empty() && text::sameText(name, titles[s])))
        found = static_cast<int>(f);
    }
    out.push_back(found);
  }
  return out;
}

std::string Importer::refusedLine(long long line, const std::string& why,
                                  const std::vector<std::string>& columns,
                                  const std::vector<db::Value>& values) {
  std::vector<std::string> shown;
  for (size_t i = 0; i < values.size(); ++i)
    shown.push_back((i < columns.size() ? columns[i] : std::to_string(i + 1)) + "=" +
                    shownValue(values[i]));
  std::string reason = text::trim(why);
  while (!reason.empty() && reason.back() == '.')
    reason.pop_back();
  return "Строка " + std::to_string(line) +
         " не загружена: " + text::replaceAll(text::replaceAll(reason, "\r", " "), "\n", " ") +
         ". Значения: " + text::join(shown, "; ");
}

ImportResult Importer::run(RowReader& reader, const std::vector<int>& mapping, RowSink& sink,
                           OnRefusal onRefusal, const std::string& prompt) {
  ImportResult result;
  const std::vector<db::ColumnInfo>& columns = sink.columns();
  auto stopped = [&] { return events_.cancelled() || (progress_ && progress_->cancelled()); };
  try {
    if (progress_) {
      long long total = reader.total();
      progress_->start(total < 0 ? 0 : total, prompt.empty() ? "Импорт данных" : prompt);
    }
    std::vector<std::optional<db::Value>> row(columns.size());
    long long read = 0;
    while (reader.next()) {
      ++read;
      const std::vector<db::Value>& values = reader.values();
      try {
        if (!reader.refusal().empty()) throw Error(ErrorKind::Convert, reader.refusal());
        for (size_t c = 0; c < columns.size(); ++c) {
          int f = c < mapping.size() ? mapping[c] : -1;
          if (f < 0 || static_cast<size_t>(f) >= values.size()) {
            row[c].reset();
            continue;
          }
          try {
            row[c] = convertValue(values[static_cast<size_t>(f)], columns[c]);
          } catch (const Error& e) {
            throw Error(e.kind(), columns[c].name + ": " + e.what());
          }
        }
        sink.insert(row);
        ++result.loaded;
      } catch (const Error& e) {
        ++result.refused;
        logError(log_, refusedLine(reader.line(), e.what(), reader.columns(), values));
        if (onRefusal == OnRefusal::Stop) {
          result.stopped = true;
          break;
        }
      }
      if (read % kStep == 0) {
        events_.processEvents();
        if (progress_) progress_->setPosition(read);
      }
      if (stopped()) {
        result.cancelled = true;
        break;
      }
    }
    if (progress_) progress_->setPosition(read);
  } catch (...) {
    sink.rollback();
    throw;
  }
  if (result.cancelled || result.stopped) {
    sink.rollback();
    result.loaded = 0;
    log_.append(result.cancelled ? "Импорт отменён: ничего не загружено, таблица осталась как была"
                                 : "Импорт остановлен на строке " + std::to_string(reader.line()) +
                                       ": ничего не загружено, таблица осталась как была");
    return result;
  }
  sink.commit();
  log_.append("Загружено строк: " + std::to_string(result.loaded));
  log_.append("Не загружено строк: " + std::to_string(result.refused));
  return result;
}

}  // namespace klonar::formats
