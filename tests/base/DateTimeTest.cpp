#include <gtest/gtest.h>

#include "base/DateTime.h"

using namespace klonar;

TEST(DateTime, CountsDaysFromTheZeroDate) {
  EXPECT_EQ(DateTime().dateText(), "30.12.1899");
  EXPECT_EQ(DateTime::fromCivil(1900, 1, 1).days(), 2);
  EXPECT_EQ(DateTime::fromCivil(2005, 3, 17).dateText(), "17.03.2005");
  EXPECT_EQ(DateTime::fromCivil(1858, 11, 17).days(), -15018);
}

TEST(DateTime, TextOmitsMidnight) {
  EXPECT_EQ(DateTime::fromCivil(2024, 2, 29).text(), "29.02.2024");
  EXPECT_EQ(DateTime::fromCivil(2024, 2, 29, 7, 5, 9).text(), "29.02.2024 07:05:09");
}

TEST(DateTime, ParsesTheProgramsFormats) {
  EXPECT_EQ(DateTime::parse("1.3.2005"), DateTime::fromCivil(2005, 3, 1));
  EXPECT_EQ(DateTime::parse("17.03.2005 13:45"), DateTime::fromCivil(2005, 3, 17, 13, 45));
  EXPECT_EQ(DateTime::parse("2005-03-17 13:45:10"), DateTime::fromCivil(2005, 3, 17, 13, 45, 10));
  // Fractions of a second are kept, to the ten-thousandth.
  EXPECT_EQ(DateTime::parse("17.03.2005 13:45:10.12"),
            DateTime::fromCivil(2005, 3, 17, 13, 45, 10, 1200));
  EXPECT_EQ(DateTime::parseTime("23:59:59.9999"),
            DateTime::fromCivil(1899, 12, 30, 23, 59, 59, 9999));
  EXPECT_FALSE(DateTime::parseTime("23:59:59.99999"));
  EXPECT_FALSE(DateTime::parse("31.02.2005"));
  EXPECT_FALSE(DateTime::parse("17.03"));
  EXPECT_FALSE(DateTime::parse("x"));
  EXPECT_EQ(DateTime::daysInMonth(2000, 2), 29);
  EXPECT_EQ(DateTime::daysInMonth(1900, 2), 28);
}
