#include <gtest/gtest.h>

#include "db/DataSet.h"
#include "framework/MistakeSentences.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;

namespace {

// The captions of a window that shows NAME and CODE and hides ID.
std::string shown(std::string_view field) {
  if (field == "NAME") return "Название";
  if (field == "CODE") return "Код";
  return {};
}

TEST(MistakeSentences, ARequiredValueIsNamedByItsCaptionOrNotAtAll) {
  EXPECT_EQ(MistakeSentences::of(db::RequiredFieldError("NAME"), shown),
            "Заполните «Название»: без этого значения запись не сохранить.");
  EXPECT_EQ(MistakeSentences::of(db::RequiredFieldError("ID"), shown),
            "Запись не сохранена: в ней не заполнено обязательное значение, которое в этом окне "
            "не показывается. Отмените запись.");
  EXPECT_EQ(MistakeSentences::of(Error(ErrorKind::Database, "deadlock"), shown), std::nullopt);
}

TEST(MistakeSentences, ARepeatedKeyNamesTheShownColumnsOfTheServersMessage) {
  test::TempDatabase db(
      {"CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(20) NOT NULL, "
       "CODE INTEGER, PRIMARY KEY (ID, NAME))",
       "CREATE UNIQUE INDEX T_CODE ON T (CODE)", "INSERT INTO T VALUES (1, 'Склад, главный', 7)"});
  auto cn = db.connect();
  // The sentence for a new row (1, name, code) posted and refused by the server.
  auto sentence = [&](const std::string& name) -> std::string {
    db::DataSet ds(*cn);
    ds.setCommandText("select * from T");
    ds.open();
    std::string out = "<none>";
    ds.onReconcileError = [&](db::DataSet&, const Error& e) {
      out = MistakeSentences::of(e, shown).value_or("<none> " + e.text());
    };
    ds.append();
    ds.field("ID").setInt(1);
    ds.field("NAME").setText(name);
    ds.field("CODE").setInt(name == "Склад, главный" ? 8 : 7);
    ds.post();
    ds.applyUpdates(-1);
    return out;
  };
  // The hidden ID of the key is left out; a comma inside a value does not split it.
  EXPECT_EQ(sentence("Склад, главный"),
            "Такая запись уже есть: строка с «Название» = 'Склад, главный' уже сохранена. "
            "Измените значение или отмените эту запись.");
  // A unique index names its column too.
  EXPECT_EQ(sentence("Другой"),
            "Такая запись уже есть: строка с «Код» = 7 уже сохранена. Измените значение или "
            "отмените эту запись.");
}

}  // namespace
