#!/bin/sh
# Runs one end-to-end test script under a virtual X server (1280x1024) and a private session
# bus, with Debian's Python (the accessibility module is installed for it). A missing tool
# fails the test: `make deps` installs them all.
for tool in xvfb-run dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || [ -x "$tool" ] || {
    echo "$tool is not installed (make deps installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
  echo "python3-pyatspi is not installed (make deps installs it)" >&2; exit 1; }
# Under `make test-sanitize`: the reports of the programs this script starts go to a folder
# named after its test.
if [ -n "${KLONAR_SANITIZER_REPORTS:-}" ]; then
  reports="$KLONAR_SANITIZER_REPORTS/e2e.$(basename "$1" .py)"
  mkdir -p "$reports"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$reports/report"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:log_path=$reports/report"
  export KLONAR_SANITIZER_TEST_REPORTS="$reports"
fi
export PYTHONPATH="$(cd "$(dirname "$0")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
# Each test starts its search for a free display elsewhere, so parallel tests do not race for one.
exec xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1280x1024x24' dbus-run-session -- /usr/bin/python3 "$@"
