#include "generation/PlanJson.h"

#include <cstdio>
#include <vector>

#include "base/Text.h"
#include "generation/GenerationPlan.h"

namespace klonar::generation {
namespace {

using Column = GenerationPlan::Column;
using Copy = GenerationPlan::Copy;
using Object = GenerationPlan::Object;
using Script = GenerationPlan::Script;

std::string quoted(const std::string& raw) {
  std::string s = raw;
  if (!text::isValidUtf8(s)) {
    s.clear();
    for (char32_t cp : text::codePoints(raw))
      text::appendUtf8(s, cp);
  }
  std::string out = "\"";
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Writes indented JSON: members and elements one a line, commas kept by the nesting.
class Writer {
 public:
  std::string take() { return std::move(out_) + "\n"; }

  void begin(char bracket) {
    element();
    out_ += bracket;
    first_.push_back(true);
  }
  void end(char bracket) {
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) newline();
    out_ += bracket;
  }
  void key(const std::string& k) {
    element();
    out_ += quoted(k) + ": ";
    pendingKey_ = true;
  }
  void value(const std::string& s) { raw(quoted(s)); }
  void value(const char* s) { raw(quoted(s)); }
  void value(long long n) { raw(std::to_string(n)); }
  void value(int n) { raw(std::to_string(n)); }
  void value(bool b) { raw(b ? "true" : "false"); }
  void null() { raw("null"); }

  template <typename T>
  void member(const std::string& k, const T& v) {
    key(k);
    value(v);
  }
  void optional(const std::string& k, const std::string& v) {
    key(k);
    v.empty() ? null() : value(v);
  }

 private:
  void raw(const std::string& text) {
    element();
    out_ += text;
  }
  // Before a member or an element: the comma and line of its place, unless it is the value
  // that follows a key.
  void element() {
    if (pendingKey_) {
      pendingKey_ = false;
      return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ",";
    first_.back() = false;
    newline();
  }
  void newline() { out_ += "\n" + std::string(2 * first_.size(), ' '); }

  std::string out_;
  std::vector<bool> first_;
  bool pendingKey_ = false;
};

const char* kindName(Column::Kind k) {
  switch (k) {
    case Column::Kind::Missing:
      return "missing";
    case Column::Kind::Computed:
      return "computed";
    case Column::Kind::Narrowed:
      return "narrowed";
    case Column::Kind::Defaulted:
      return "defaulted";
    case Column::Kind::Unfilled:
      break;
  }
  return "unfilled";
}

const char* openName(Copy::Open o) {
  switch (o) {
    case Copy::Open::Yes:
      return "yes";
    case Copy::Open::NoSource:
      return "no_source";
    case Copy::Open::NoRecipient:
      break;
  }
  return "no_recipient";
}

const char* objectName(Object::Kind k) {
  switch (k) {
    case Object::Kind::Generator:
      return "generator";
    case Object::Kind::Procedure:
      return "procedure";
    case Object::Kind::KeyTrigger:
      return "key_trigger";
    case Object::Kind::LogTrigger:
      return "log_trigger";
    case Object::Kind::Error:
      break;
  }
  return "error";
}

const char* whenName(Script::When w) {
  switch (w) {
    case Script::When::BeforeCopy:
      return "before_copy";
    case Script::When::AfterCopyEarly:
      return "after_copy_early";
    case Script::When::Never:
      return "never";
    case Script::When::AfterCopy:
      break;
  }
  return "after_copy";
}

void writeColumn(Writer& w, const Column& c) {
  w.begin('{');
  w.member("name", c.name);
  w.member("kind", kindName(c.kind));
  if (c.kind == Column::Kind::Narrowed) {
    w.member("from", c.from);
    w.member("to", c.to);
  }
  if (c.kind == Column::Kind::Unfilled) w.member("has_source", c.hasSource);
  w.member("warnings", c.warnings);
  w.member("changed", c.changed);
  w.member("refused_rows", c.refusedRows);
  if (c.kind == Column::Kind::Defaulted) w.member("defaulted_rows", c.defaultedRows);
  w.end('}');
}

void writeCopy(Writer& w, const Copy& c) {
  w.begin('{');
  w.member("table", text::trim(c.table));
  w.member("filter", text::trim(c.filter));
  w.member("sql", c.sql);
  w.member("opens", openName(c.open));
  w.optional("open_line", c.openLine);
  w.member("rows", c.rows);
  w.member("errors", c.errors);
  w.member("warnings", c.warnings);
  w.member("changed", c.changed);
  w.member("source_is_view", c.sourceIsView);
  w.member("recipient_is_view", c.recipientIsView);
  w.member("insertable", c.insertable);
  w.member("recipient_has_rows", c.recipientHasRows);
  w.member("triggers_fire", c.triggersFire);
  w.optional("read_failure", c.readFailure);
  w.key("columns");
  w.begin('[');
  for (const Column& col : c.columns)
    writeColumn(w, col);
  w.end(']');
  w.end('}');
}

void writeObjects(Writer& w, const GenerationPlan& plan) {
  w.key("objects");
  w.begin('[');
  for (const Object& o : plan.objects) {
    w.begin('{');
    w.member("kind", objectName(o.kind));
    w.member(o.kind == Object::Kind::Error ? "text" : "name", o.name);
    w.member("table", o.table);
    w.member("exists", o.exists);
    w.end('}');
  }
  w.end(']');
}

void writeForeignKeys(Writer& w, const GenerationPlan& plan) {
  w.member("foreign_keys_on", plan.foreignKeysOn);
  w.key("foreign_keys");
  w.begin('[');
  for (const auto& k : plan.foreignKeys) {
    w.begin('{');
    w.member("name", k.name);
    w.member("table", k.table);
    w.member("columns", k.columns);
    w.member("references", k.references);
    w.end('}');
  }
  w.end(']');
}

void writeScripts(Writer& w, const GenerationPlan& plan) {
  w.member("scripts_on", plan.scriptsOn);
  w.member("sync_scripts", plan.syncScripts);
  w.key("scripts");
  w.begin('[');
  for (const Script& s : plan.scripts) {
    w.begin('{');
    w.member("id", s.id);
    w.member("file", s.file);
    w.member("when", whenName(s.when));
    w.member("file_exists", s.fileExists);
    w.member("text_empty", s.textEmpty);
    w.member("missing", plan.scriptMissing(s));
    w.end('}');
  }
  w.end(']');
}

}  // namespace

std::string PlanJson::build(const GenerationPlan& plan) {
  Writer w;
  w.begin('{');
  w.member("project", plan.projectId);
  w.member("name", text::trim(plan.projectName));
  w.member("source", plan.source);
  w.member("recipient", plan.recipient);
  w.member("readable", plan.readable());
  w.optional("source_failure", plan.sourceFailure);
  w.optional("recipient_failure", plan.recipientFailure);
  w.member("cancelled", plan.cancelled);
  w.key("copies");
  w.begin('[');
  for (const Copy& c : plan.copies)
    writeCopy(w, c);
  w.end(']');
  writeObjects(w, plan);
  writeForeignKeys(w, plan);
  writeScripts(w, plan);
  w.key("counters");
  w.begin('{');
  w.member("errors", plan.errorCount());
  w.member("warnings", plan.warningCount());
  w.end('}');
  w.member("problems", plan.hasProblems());
  w.end('}');
  return w.take();
}

}  // namespace klonar::generation
