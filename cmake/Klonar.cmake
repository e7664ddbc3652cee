# Helpers shared by every folder: one static library per folder, one test program per
# test folder.

set(KLONAR_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# klonar_library(<name> SOURCES ... [DEPS ...] [QT])
# Defines the static library klonar_<name>. Its headers are included as "<folder>/<File>.h"
# from src/.
function(klonar_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(klonar_${name} STATIC ${ARG_SOURCES})
  target_include_directories(klonar_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(klonar_${name} PRIVATE ${KLONAR_WARNINGS})
  target_link_libraries(klonar_${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(klonar_${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# klonar_test(<name> SOURCES ... DEPS ... [SERVER] [QT] [LABELS ...])
# A GoogleTest program whose cases CTest runs one by one. SERVER tests need the Firebird
# server that the fbserver fixture starts on 127.0.0.1 and run one at a time; QT tests run
# offscreen. LABELS name the suite (`ctest -L faults`).
function(klonar_test name)
  cmake_parse_arguments(ARG "SERVER;QT" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KLONAR_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} klonar_testsupport klonar_testmain
                                        GTest::gtest GTest::gmock)
  set(props TIMEOUT 600)
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_SERVER)
    # One at a time: the shared server's databases are loaded with forced writes switched
    # off and on, and a switch on one database while another of the same server is being
    # written has failed that write ("I/O error during write", EINVAL) under parallel load.
    list(APPEND props FIXTURES_REQUIRED fbserver RESOURCE_LOCK fbserver)
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} PROPERTIES ${props} DISCOVERY_TIMEOUT 60)
endfunction()
