#include <gtest/gtest.h>

#include "GenFixture.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "generation/NarrowingRule.h"
#include "generation/RecipientTable.h"

using namespace klonar;
using generation::NarrowingRule;
using Fit = NarrowingRule::Fit;
using klonar::test::GenFixture;

namespace {

// A column type in the old database, one in the new, a value: whether the pair narrows,
// and what the copy does with the value. The databases are of dialect 1, where DATE is a
// timestamp and a NUMERIC of more than nine digits a double.
struct Pair {
  const char* from;
  const char* to;
  const char* value;
  bool narrowing;
  Fit fit;
};

const Pair kPairs[] = {
    {"varchar(10)", "varchar(20)", "'abc'", false, Fit::Fits},
    {"varchar(10)", "varchar(5)", "'abc'", true, Fit::Fits},
    {"varchar(10)", "varchar(5)", "'abcdefg'", true, Fit::Changed},
    {"char(10)", "char(5)", "'abc'", true, Fit::Fits},  // only the padding goes
    {"varchar(10)", "blob sub_type 1", "'abc'", false, Fit::Fits},
    {"blob sub_type 1", "varchar(5)", "'abcdefgh'", true, Fit::Changed},
    {"varchar(10)", "integer", "'12'", true, Fit::Fits},
    {"varchar(10)", "integer", "'12.7'", true, Fit::Changed},
    {"varchar(10)", "integer", "'abc'", true, Fit::Refused},
    {"varchar(20)", "date", "'17.03.2005'", true, Fit::Fits},
    {"varchar(20)", "date", "'никогда'", true, Fit::Refused},
    {"smallint", "integer", "5", false, Fit::Fits},
    {"integer", "smallint", "5", true, Fit::Fits},
    {"integer", "smallint", "70000", true, Fit::Refused},
    {"integer", "numeric(9,2)", "30000000", true, Fit::Refused},
    {"numeric(9,2)", "numeric(9,1)", "1.2", true, Fit::Fits},
    {"numeric(9,2)", "numeric(9,1)", "1.25", true, Fit::Changed},
    {"numeric(9,2)", "numeric(18,2)", "1.25", false, Fit::Fits},
    {"numeric(9,2)", "numeric(5,2)", "1234567.89", false, Fit::Fits},  // precision is not kept
    {"numeric(15,2)", "integer", "12.5", true, Fit::Changed},
    {"numeric(15,2)", "integer", "3000000000", true, Fit::Refused},
    {"integer", "double precision", "2000000000", false, Fit::Fits},
    {"integer", "varchar(5)", "123456", true, Fit::Changed},
    {"date", "varchar(10)", "'17.03.2005 10:30'", true, Fit::Changed},
    {"date", "varchar(30)", "'17.03.2005 10:30'", false, Fit::Fits},
};

class Narrowing : public GenFixture {};

}  // namespace

// Each pair as the plan judges it (the types described as the copy describes them) and as
// the real copy treats the value: refused values stay null with a warning, changed ones
// are stored otherwise, fitting ones as they were.
TEST_F(Narrowing, TypePairsAsThePlanAndTheCopySeeThem) {
  const size_t n = std::size(kPairs);
  for (size_t i = 0; i < n; ++i) {
    std::string t = "T" + std::to_string(i);
    oldDb.execute({"create table " + t + " (ID integer, V " + kPairs[i].from + ")",
                   "insert into " + t + " values (1, " + kPairs[i].value + ")"});
    newDb.execute({"create table " + t + " (ID integer, V " + kPairs[i].to + ")"});
  }
  addProject(1);
  open();
  gen->connectSource();
  gen->connectRecipient();
  for (size_t i = 0; i < n; ++i) {
    const Pair& p = kPairs[i];
    std::string t = "T" + std::to_string(i);
    SCOPED_TRACE(std::string(p.from) + " -> " + p.to + ": " + p.value);

    db::Statement source(gen->services().cnSource);
    source.prepare("select " + t + ".V from " + t + " " + t);
    source.execute();
    ASSERT_TRUE(source.fetch());
    db::Value value = source.value(0);
    generation::RecipientTable recipient(gen->services().cnRecipient,
                                         db::Transaction::Access::ReadOnly);
    recipient.open(t, "select " + t + ".* from " + t + " " + t);
    const db::ColumnInfo& to = recipient.column(recipient.columnIndex("V"));
    EXPECT_EQ(NarrowingRule::isNarrowing(source.column(0), to), p.narrowing);
    EXPECT_EQ(NarrowingRule::fit(value, to), p.fit);
    source.close();

    log.clear();
    gen->Convert(t, "");
    bool warned = false;
    for (const std::string& l : lines())
      warned = warned || text::endsWith(l, "Поле не найдено V в получателе.");
    std::string stored = newDb.scalar("select V from " + t);
    EXPECT_EQ(warned, p.fit == Fit::Refused);
    if (p.fit == Fit::Refused) {
      EXPECT_EQ(stored, "");
    } else {
      EXPECT_EQ(text::trimRight(stored) == text::trimRight(value.text()), p.fit == Fit::Fits)
          << stored;
    }
  }
}
