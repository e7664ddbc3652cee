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

// A double is rounded to a scale as the number it holds, never multiplied first (2.675 holds
// 2.67499999999999982); an exact number becomes the double nearest it, however many digits
// it has.
TEST(Value, NumbersConvertWithoutRoundingTwice) {
  struct ToScaled {
    double d;
    int scale;
    std::int64_t unscaled;
  };
  for (const ToScaled& c : std::vector<ToScaled>{{2.675, -2, 267},
                                                 {-2.675, -2, -267},
                                                 {0.125, -2, 13},  // a true half: away from zero
                                                 {-0.125, -2, -13},
                                                 {1.0 / 3, -4, 3333},
                                                 {0.1 + 0.2, -2, 30},
                                                 {86292.9375, -2, 8629294},
                                                 {1.005, -2, 100},
                                                 {2.5, 0, 3}}) {
    SCOPED_TRACE(c.d);
    EXPECT_EQ(Value::real(c.d).toScaled(c.scale), c.unscaled);
  }
  struct ToDouble {
    Value v;
    double d;
  };
  for (const ToDouble& c : std::vector<ToDouble>{
           {Value::integer(2675, -3), 2.675},
           {Value::integer(30000000000000004, -17), 0.1 + 0.2},
           {Value::integer(3333333333333333, -16), 0.3333333333333333},
           {Value::integer(12345678901234567, -21), 1.2345678901234567e-5},
           {Value::integer(-5, -5), -0.00005},
           {Value::integer(9007199254740993), 9007199254740992.0}}) {
    SCOPED_TRACE(c.v.text());
    EXPECT_EQ(c.v.toDouble(), c.d);
  }
}
