#include "generation/PlanReport.h"

#include <algorithm>

#include "base/Text.h"
#include "framework/Log.h"
#include "generation/GenerationPlan.h"

namespace klonar::generation {
namespace {

using Column = GenerationPlan::Column;
using Copy = GenerationPlan::Copy;
using Object = GenerationPlan::Object;
using Script = GenerationPlan::Script;

// Pads to a width in characters (the texts are UTF-8).
std::string padRight(const std::string& s, size_t width) {
  size_t n = text::length(s);
  return n >= width ? s : s + std::string(width - n, ' ');
}

std::string padLeft(const std::string& s, size_t width) {
  size_t n = text::length(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

// An error text of the run, its CR line breaks as blanks.
std::string oneLine(const std::string& s) {
  return text::trim(text::replaceAll(s, "\r", " "));
}

// Writes the report in a fixed-width font, so that its columns line up; the log's style
// is put back at the end.
class Writer {
 public:
  explicit Writer(framework::Log& log)
      : log_(log), saved_(log.style()), style_(saved_ | framework::kFixed) {}
  ~Writer() { log_.setStyle(saved_); }

  void plain(const std::string& line) {
    log_.setStyle(style_);
    log_.append(line);
  }
  void problem(const std::string& line) {
    log_.setStyle(style_ | framework::kBold | framework::kItalic);
    log_.append(line);
  }
  void bold(const std::string& line) {
    log_.setStyle(style_ | framework::kBold);
    log_.append(line);
  }
  void line(bool isProblem, const std::string& text) { isProblem ? problem(text) : plain(text); }

 private:
  framework::Log& log_;
  int saved_;
  int style_;
};

std::string columnLine(const Column& c) {
  std::string n = std::to_string(c.warnings);
  switch (c.kind) {
    case Column::Kind::Missing:
      return c.name + ": нет в получателе; непустых значений: " + n + " (предупреждения)";
    case Column::Kind::Computed:
      return c.name + ": вычисляемое поле в получателе; непустых значений: " + n +
             " (предупреждения)";
    case Column::Kind::Narrowed:
      return c.name + ": " + c.from + " -> " + c.to + "; не поместится значений: " + n +
             " (предупреждения); будет обрезано или округлено: " + std::to_string(c.changed);
    case Column::Kind::Unfilled:
      return c.name + ": NOT NULL без значения по умолчанию, " +
             (c.hasSource ? "пустое или не принятое значение" : "в источнике такого поля нет") +
             "; отвергнуто строк: " + std::to_string(c.refusedRows) + " (ошибки)";
    case Column::Kind::Defaulted:
      return c.name + ": NOT NULL со значением по умолчанию; пустых значений: " +
             std::to_string(c.defaultedRows) + " (получат значение по умолчанию)";
  }
  return c.name;
}

bool columnIsProblem(const Column& c) {
  return c.warnings > 0 || c.changed > 0 || c.refusedRows > 0 ||
         (c.kind == Column::Kind::Unfilled && !c.hasSource);
}

std::vector<std::string> notes(const Copy& c) {
  std::vector<std::string> out;
  if (c.sourceIsView) out.push_back("представление в источнике");
  if (c.recipientIsView) out.push_back("представление в получателе");
  if (!c.insertable)
    out.push_back("получатель не принимает вставки: каждая строка будет отвергнута");
  if (c.recipientHasRows)
    out.push_back("в получателе уже есть строки: строки с теми же ключами будут отвергнуты");
  if (c.triggersFire)
    out.push_back("триггеры получателя не отключаются: они могут изменить или отвергнуть строки");
  if (!c.readFailure.empty()) out.push_back("чтение источника прервётся: " + c.readFailure);
  return out;
}

void writeCopies(Writer& w, const GenerationPlan& plan) {
  w.plain("");
  w.plain("Копирование таблиц, в порядке каталога:");
  if (plan.copies.empty()) {
    w.plain("  используемых таблиц нет");
    return;
  }
  const std::string hTable = "Таблица", hFilter = "Фильтр", hRows = "Строк", hErrors = "Ошибок",
                    hWarnings = "Предупреждений";
  size_t tw = text::length(hTable), fw = text::length(hFilter);
  for (const Copy& c : plan.copies) {
    tw = std::max(tw, text::length(text::trim(c.table)));
    fw = std::max(fw, text::length(text::trim(c.filter)));
  }
  auto row = [&](const std::string& t, const std::string& f, const std::string& r,
                 const std::string& e, const std::string& wn) {
    return text::trimRight(
        "  " + padRight(t, tw) + "  " + padRight(f, fw) + "  " + padLeft(r, text::length(hRows)) +
        "  " + padLeft(e, text::length(hErrors)) + "  " + padLeft(wn, text::length(hWarnings)));
  };
  w.plain(row(hTable, hFilter, hRows, hErrors, hWarnings));
  for (const Copy& c : plan.copies) {
    std::string table = text::trim(c.table), filter = text::trim(c.filter);
    if (c.open != Copy::Open::Yes) {
      w.plain(row(table, filter, "-", "-", "-"));
      w.problem("    " + c.openLine);
      continue;
    }
    w.line(c.errors > 0 || c.warnings > 0 || c.changed > 0,
           row(table, filter, std::to_string(c.rows), std::to_string(c.errors),
               std::to_string(c.warnings)));
    for (const Column& col : c.columns)
      w.line(columnIsProblem(col), "    " + columnLine(col));
    for (const std::string& n : notes(c))
      w.line(!c.insertable || !c.readFailure.empty(), "    " + n);
  }
}

const char* objectKind(Object::Kind k) {
  switch (k) {
    case Object::Kind::Generator:
      return "генератор";
    case Object::Kind::Procedure:
      return "процедура";
    case Object::Kind::KeyTrigger:
      return "триггер ключа";
    case Object::Kind::LogTrigger:
      return "триггер лога";
    case Object::Kind::Error:
      break;
  }
  return "ошибка";
}

void writeObjects(Writer& w, const GenerationPlan& plan) {
  w.plain("");
  w.plain("Будет создано в новой базе:");
  if (plan.objects.empty()) w.plain("  ничего");
  size_t kw = 0, nw = 0;
  for (const Object& o : plan.objects) {
    if (o.kind == Object::Kind::Error) continue;
    kw = std::max(kw, text::length(objectKind(o.kind)));
    nw = std::max(nw, text::length(o.name));
  }
  for (const Object& o : plan.objects) {
    if (o.kind == Object::Kind::Error) {
      w.problem("  Ошибка: " + oneLine(o.name));
      continue;
    }
    std::string line = "  " + padRight(objectKind(o.kind), kw) + "  " + padRight(o.name, nw) +
                       "  таблица " + o.table;
    if (o.exists) line += "; уже есть: создание не удастся (ошибка в скрипте)";
    w.plain(line);
  }
}

void writeForeignKeys(Writer& w, const GenerationPlan& plan) {
  w.plain("");
  if (!plan.foreignKeysOn) {
    w.plain("Внешние ключи не удаляются: опция выключена.");
    return;
  }
  w.plain("Внешние ключи, которые будут удалены до копирования и созданы заново после него:");
  if (plan.foreignKeys.empty()) w.plain("  нет");
  size_t nw = 0;
  for (const auto& k : plan.foreignKeys)
    nw = std::max(nw, text::length(k.name));
  for (const auto& k : plan.foreignKeys)
    w.plain("  " + padRight(k.name, nw) + "  " + k.table + " (" + k.columns + ") -> " +
            k.references);
}

const char* whenText(Script::When when) {
  switch (when) {
    case Script::When::BeforeCopy:
      return "до копирования";
    case Script::When::AfterCopyEarly:
      return "до копирования (по опции)";
    case Script::When::Never:
      return "не выполнится: флаг «П» не задан";
    case Script::When::AfterCopy:
      break;
  }
  return "после копирования";
}

void writeScripts(Writer& w, const GenerationPlan& plan) {
  w.plain("");
  w.plain("Скрипты:");
  if (!plan.scriptsOn) w.plain("  не выполняются: опция «Выполнять скрипты» выключена");
  if (plan.scripts.empty()) w.plain("  нет");
  size_t ww = 0, iw = 0, fw = 0;
  bool early = false;
  for (const Script& s : plan.scripts) {
    ww = std::max(ww, text::length(whenText(s.when)));
    iw = std::max(iw, std::to_string(s.id).size());
    fw = std::max(fw, text::length(s.file));
    early = early || s.when == Script::When::BeforeCopy || s.when == Script::When::AfterCopyEarly;
  }
  for (const Script& s : plan.scripts) {
    std::string status = plan.syncScripts
                             ? (s.fileExists ? "файл есть" : "файла нет")
                             : (s.textEmpty ? "текста в базе нет" : "текст в базе есть");
    w.line(plan.scriptsOn && plan.scriptProblem(s), "  " + padRight(whenText(s.when), ww) + "  " +
                                                        padLeft(std::to_string(s.id), iw) + "  " +
                                                        padRight(s.file, fw) + "  " + status);
  }
  if (plan.scriptsOn && plan.syncScripts && !plan.scripts.empty())
    w.plain("  синхронизация включена: выполнится текст файлов");
  if (plan.scriptsOn && early)
    w.plain(
        "  скрипты до копирования могут изменить новую базу: план читает её такой, какая она "
        "сейчас");
}

long long changedCount(const GenerationPlan& plan) {
  long long n = 0;
  for (const Copy& c : plan.copies)
    n += c.changed;
  return n;
}

}  // namespace

void PlanReport::write(const GenerationPlan& plan, framework::Log& log) {
  Writer w(log);
  std::string name = text::trim(plan.projectName);
  w.plain("План генерации: проект " + std::to_string(plan.projectId) +
          (name.empty() ? "" : " «" + name + "»"));
  w.plain("Старая база: " + plan.source);
  w.plain("Новая база: " + plan.recipient);
  if (!plan.sourceFailure.empty()) w.problem("Не открылась старая база: " + plan.sourceFailure);
  if (!plan.recipientFailure.empty())
    w.problem("Не открылась новая база: " + plan.recipientFailure);
  if (!plan.sourceFailure.empty() || !plan.recipientFailure.empty()) {
    w.problem("План не построен.");
    return;
  }
  writeCopies(w, plan);
  if (plan.cancelled) {
    w.plain("");
    w.problem("План прерван: прогноз неполон.");
    return;
  }
  writeObjects(w, plan);
  writeForeignKeys(w, plan);
  writeScripts(w, plan);
  w.plain("");
  w.bold("Количество ошибок: " + std::to_string(plan.errorCount()));
  w.bold("Количество предупреждений: " + std::to_string(plan.warningCount()));
  if (long long changed = changedCount(plan); changed > 0)
    w.problem("Значений будет обрезано или округлено: " + std::to_string(changed));
  w.plain(
      "Не прогнозируются: ошибки в скриптах, совпадения ключей, проверки CHECK и "
      "восстановление внешних ключей.");
}

}  // namespace klonar::generation
