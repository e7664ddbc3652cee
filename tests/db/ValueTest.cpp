#include <gtest/gtest.h>

#include "base/Error.h"
#include "db/Value.h"

using namespace klonar;
using namespace klonar::db;

TEST(Value, TextInTheProgramsFormats) {
  struct Case {
    Value v;
    const char* text;
  } cases[] = {
      {Value(), ""},
      {Value::integer(1250, -2), "12.5"},
      {Value::integer(-5, -3), "-0.005"},
      {Value::integer(42), "42"},
      {Value::real(0.1), "0.1"},
      {Value::real(1e20), "1e+20"},
      {Value::real(-3.0), "-3"},
      {Value::boolean(true), "True"},
      {Value::date(DateTime::fromCivil(2005, 3, 17)), "17.03.2005"},
      {Value::timestamp(DateTime::fromCivil(2005, 3, 17, 8, 1, 2)), "17.03.2005 08:01:02"},
      {Value::bytes("\xC0\xE1", Encoding::Cp1251), "Аб"},
      {Value::text("Аб"), "Аб"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.v.text(), c.text);
  }
}

TEST(Value, ConvertsBetweenKindsOrRefuses) {
  EXPECT_EQ(Value::text(" 12 ").toInt(), 12);
  EXPECT_EQ(Value::text("12.345").toScaled(-2), 1235);
  EXPECT_EQ(Value::text("-0.5").toScaled(-1), -5);
  EXPECT_EQ(Value::integer(1235, -2).toScaled(-1), 124);
  EXPECT_EQ(Value::real(2.5).toScaled(-2), 250);
  EXPECT_DOUBLE_EQ(Value::text("3,5").toDouble(), 3.5);
  EXPECT_EQ(Value::text("17.03.2005").toDateTime(), DateTime::fromCivil(2005, 3, 17));
  EXPECT_THROW(Value::text("Привет").toInt(), Error);
  EXPECT_THROW(Value::text("x").toDateTime(), Error);
  EXPECT_EQ(Value::integer(125, -1), Value::integer(1250, -2));
  EXPECT_NE(Value::text("a"), Value::text("b"));
}
