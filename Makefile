# The two commands a newcomer needs: `make demo` and `make test`. Both install what the
# project needs from Debian's archive first (`make deps`).

BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Where `make install` puts the programs (DESTDIR=... stages them below another root).
PREFIX ?= /usr/local

PACKAGES := g++ make cmake ninja-build \
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server \
  qt6-base-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
  liblnk-utils libshp-dev libxml2-dev libminizip-dev libexpat1-dev fonts-liberation2 strace \
  util-linux mount \
  python3-xlrd python3-openpyxl python3-odf poppler-utils fonts-droid-fallback \
  qt6-translations-l10n \
  python3-pyatspi python3-gi gir1.2-atspi-2.0 at-spi2-core dbus-daemon dbus-x11 xvfb xauth xdotool \
  help2man lintian desktop-file-utils appstream dpkg-dev fakeroot file librsvg2-bin \
  x11-apps imagemagick

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build test build-sanitize test-sanitize demo bench install package clean

all: build

# Installs only the packages that are missing; refreshes the package lists first when
# something has to be installed (a new machine has none).
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	else echo "All packages are installed."; fi

configure: deps
	cmake -G Ninja -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The suite under the address and undefined-behaviour sanitizers, built in $(SAN_BUILD);
# SAN_TESTS selects tests by CTest's arguments (e.g. SAN_TESTS="-L e2e"). Every report is
# listed at the end with the test and program it came from (tests/harness/sanitize.sh).
SAN_BUILD ?= build-san
SAN_TESTS ?=

build-sanitize: deps
	tests/harness/sanitize.sh build $(SAN_BUILD) $(JOBS)

test-sanitize: build-sanitize
	tests/harness/sanitize.sh test $(SAN_BUILD) $(JOBS) $(SAN_TESTS)

demo: build
	scripts/demo.sh $(BUILD)/bin demo-work

bench: build
	scripts/bench.sh $(BUILD)/bin

# The programs, their manual pages, desktop entry, icon and completion below $(PREFIX).
install: build
	$(if $(DESTDIR),,$(SUDO)) env DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --strip

# The Debian package $(BUILD)/klonar_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD) demo-work
