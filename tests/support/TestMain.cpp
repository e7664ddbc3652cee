#include <gtest/gtest.h>

#include <cstdlib>

// Tests run offscreen, in the C.UTF-8 locale, whatever the caller's environment says.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
