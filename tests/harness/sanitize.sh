#!/usr/bin/env bash
# The suite under the address and undefined-behaviour sanitizers, in a build folder of its own.
#   sanitize.sh build BUILD JOBS           - configures and builds BUILD with the sanitizers
#   sanitize.sh test BUILD JOBS [CTEST...] - runs the suite of BUILD (or the tests the CTest
#                                            arguments select) and lists every report
#   sanitize.sh run PROGRAM [ARG...]       - runs one program (a test program with its
#                                            --gtest_filter, an end-to-end script through
#                                            tests/e2e/run.sh) under the same options, the
#                                            reports on stderr
# Both steps run under the same sanitizer options: the build runs its own programs too (the
# test lists of GoogleTest, the manual pages from --help), and every program a test starts
# (klonar-cli, setup, the designer of the end-to-end tests) inherits them from the
# environment. A report of any program, even one whose test ignores its exit code, fails the
# run; the listing names the test (its folder below BUILD/sanitizer-reports) and the program.
set -u
cmd=${1:?build, test or run}
shift
if [ "$cmd" != run ]; then
  build=${1:?build folder}
  jobs=${2:-2}
  shift 2 2>/dev/null || shift $#
fi
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# exitcode: a sanitizer's end is told apart from the programs' own exit codes (1, 2, 3), so
# a test expecting a failure cannot take a finding for it.
# intercept_tls_get_addr=0: the leak check does not scan the thread-local blocks of
# libraries loaded at run time (the embedded engine, which the Firebird client loads). This
# runtime (GCC 12's, with glibc 2.36) now and then records a bogus bound for such a block,
# and the leak check then crashed at the end of a test program ("Tracer caught signal 11",
# depending on the memory layout only). Nothing of ours is loaded at run time.
# verify_asan_link_order=0: fakeroot (the package test) preloads its library before the
# runtime; nothing of it is instrumented.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=86:\
check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:\
verify_asan_link_order=0:intercept_tls_get_addr=0:log_exe_name=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86:log_exe_name=1"

case "$cmd" in
  build)
    cmake -G Ninja -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
      "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" \
      "-DCMAKE_EXE_LINKER_FLAGS=$flags" "-DCMAKE_SHARED_LINKER_FLAGS=$flags" \
      -DKLONAR_WITH_BENCH=OFF || exit 1
    exec cmake --build "$build" -j "$jobs"
    ;;
  test)
    reports=$(cd "$build" && pwd)/sanitizer-reports
    rm -rf "$reports"
    mkdir -p "$reports"
    # Each test program and end-to-end script sends its reports, and those of the programs
    # it starts, to a folder named after its test (tests/support/TestMain.cpp, e2e/run.sh).
    # The other tests' programs (the package test's, the server harness's) report to
    # "other".
    export KLONAR_SANITIZER_REPORTS=$reports
    mkdir -p "$reports/other"
    export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/other/report"
    # OversizedValue limits a program's address space (prlimit --as), which the
    # sanitizers' shadow memory cannot live in: it is left out (an -E of the caller's own
    # replaces this one).
    (cd "$build" && ctest --output-on-failure -j "$jobs" -E '^OversizedValue\.' "$@")
    rc=$?
    found=0
    while IFS= read -r -d '' f; do
      found=$((found + 1))
      echo "==== sanitizer report of test $(basename "$(dirname "$f")"), program" \
        "$(basename "$f" | cut -d. -f2): $f"
      cat "$f"
    done < <(find "$reports" -type f -print0 | sort -z)
    # Undefined-behaviour reports that went to a test's own output (GCC's runtime for them
    # writes to stderr only): the test program's own, or a program's whose stderr it shares.
    ub=$(awk '/^[0-9]+\/[0-9]+ Testing: /{t = $3} /runtime error:/{print "test " t ": " $0}' \
      "$build/Testing/Temporary/LastTest.log" 2>/dev/null)
    if [ -n "$ub" ]; then
      found=$((found + $(printf '%s\n' "$ub" | wc -l)))
      echo "==== undefined-behaviour reports in the tests' output (the whole reports are in" \
        "$build/Testing/Temporary/LastTest.log):"
      printf '%s\n' "$ub"
    fi
    if [ "$found" -gt 0 ]; then
      echo "test-sanitize: $found sanitizer report(s), listed above" >&2
      exit 1
    fi
    [ "$rc" -eq 0 ] || echo "test-sanitize: tests failed without a sanitizer report" >&2
    exit "$rc"
    ;;
  run)
    exec "$@"
    ;;
  *)
    echo "usage: $0 build|test BUILD JOBS [CTEST ARGUMENTS] | run PROGRAM [ARGUMENTS]" >&2
    exit 2
    ;;
esac
