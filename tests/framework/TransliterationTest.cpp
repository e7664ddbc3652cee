#include <gtest/gtest.h>

#include "base/Text.h"
#include "framework/Transliteration.h"

using klonar::framework::transliterate;

TEST(Transliteration, TurnsEveryCyrillicLetterIntoOneLatinLetter) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Иван", "Ivan"},
      {"Администратор", "Administrator"},
      {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "ABVGDEGZIYKLMNOPRSTUFHCCSSJYJEUJ"},
      {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "abvgdegzijklmnoprstufhccssjyjeuj"},
      // Characters below code 192 stay: Latin, digits, Ё, ё and the Ukrainian letters.
      {"admin_01 Ёё Єї", "admin_01 Ёё Єї"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(transliterate(c.in), c.out);
    EXPECT_EQ(klonar::text::length(transliterate(c.in)), klonar::text::length(c.in));
  }
}
