#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/ChangeStatement.h"

namespace klonar::db {
namespace {

using Kind = ChangeStatement::Kind;

// A column holding `now` and `original` ("" for null) and whether an insert assigned it.
ChangeColumn column(const char* name, const char* now, const char* original,
                    bool assigned = false) {
  auto value = [](const char* v) { return *v ? Value::text(v) : Value(); };
  return ChangeColumn{name, value(now), value(original), assigned};
}

// "sql | param, param" with <null> for a null.
std::string shown(const ChangeStatement& st) {
  std::string out = st.sql + " |";
  for (size_t i = 0; i < st.params.size(); ++i)
    out += (i ? ", " : " ") + (st.params[i].isNull() ? std::string("<null>") : st.params[i].text());
  return out;
}

TEST(ChangeStatement, OneStatementPerPendingChange) {
  struct Case {
    const char* what;
    Kind kind;
    std::vector<std::string> keys;
    std::vector<ChangeColumn> columns;
    std::string statement;
  } cases[] = {
      {"an insert names only the assigned columns, so that defaults apply",
       Kind::Insert,
       {"ID"},
       {column("ID", "1", "", true), column("NAME", "", "", false), column("NOTE", "n", "", true)},
       "insert into T (ID, NOTE) values (?, ?) | 1, n"},
      {"an assigned null is sent",
       Kind::Insert,
       {"ID"},
       {column("ID", "1", "", true), column("NAME", "", "", true)},
       "insert into T (ID, NAME) values (?, ?) | 1, <null>"},
      {"an insert that assigned nothing",
       Kind::Insert,
       {"ID"},
       {column("ID", "", ""), column("NAME", "", "")},
       "insert into T default values |"},
      {"an update sets the changed columns and finds the row by its key",
       Kind::Update,
       {"ID"},
       {column("ID", "1", "1"), column("NAME", "new", "old"), column("NOTE", "n", "n")},
       "update T set NAME = ? where ID = ? | new, 1"},
      {"a changed key is set and the row found by the key it had",
       Kind::Update,
       {"ID"},
       {column("ID", "2", "1"), column("NAME", "a", "a")},
       "update T set ID = ? where ID = ? | 2, 1"},
      {"a value changed to null",
       Kind::Update,
       {"ID"},
       {column("ID", "1", "1"), column("NAME", "", "old")},
       "update T set NAME = ? where ID = ? | <null>, 1"},
      {"an update that changed nothing sends nothing",
       Kind::Update,
       {"ID"},
       {column("ID", "1", "1"), column("NAME", "a", "a")},
       " |"},
      {"a key part that was null is found by is null",
       Kind::Update,
       {"ID", "PART"},
       {column("ID", "1", "1"), column("PART", "", ""), column("NAME", "b", "a")},
       "update T set NAME = ? where ID = ? and PART is null | b, 1"},
      {"a delete by a key of two columns, named as the keys give them",
       Kind::Delete,
       {"id", "part"},
       {column("ID", "", "1"), column("PART", "", "x"), column("NAME", "", "a")},
       "delete from T where id = ? and part = ? | 1, x"},
      {"a key that is not among the columns is left out",
       Kind::Delete,
       {"ID", "LOST"},
       {column("ID", "", "1"), column("NAME", "", "a")},
       "delete from T where ID = ? | 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shown(ChangeStatement::build(c.kind, "T", c.keys, c.columns)), c.statement);
  }
}

}  // namespace
}  // namespace klonar::db
