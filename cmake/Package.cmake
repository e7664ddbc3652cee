# The Debian package of `make package`: build/klonar_<version>_<arch>.deb with the programs
# and everything packaging/ installs. Its dependencies are the shared libraries' packages
# (dpkg-shlibdeps) plus what the programs load at run time: the Firebird engine of the
# embedded mode and Qt's platform plugins.

set(KLONAR_MAINTAINER "Klonar developers <klonar@example.org>")

# The release date as seconds since 1970 (for reproducible manual pages and the
# changelog) and in the changelog's form.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_ok "${KLONAR_RELEASE_DATE}")
if(NOT date_ok)
  message(FATAL_ERROR "KLONAR_RELEASE_DATE must be YYYY-MM-DD, not ${KLONAR_RELEASE_DATE}")
endif()
math(EXPR y "${CMAKE_MATCH_1}")
math(EXPR m "${CMAKE_MATCH_2}")
math(EXPR d "${CMAKE_MATCH_3}")
if(m LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
  math(EXPR m "${m} + 9")
else()
  math(EXPR m "${m} - 3")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR doy "(153 * ${m} + 2) / 5 + ${d} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR KLONAR_RELEASE_EPOCH "(${era} * 146097 + ${doe} - 719468) * 86400")
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${KLONAR_RELEASE_EPOCH})
string(TIMESTAMP KLONAR_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP KLONAR_RELEASE_YEAR "%Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klonar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Klonar developers")
set(CPACK_PACKAGE_CONTACT "${KLONAR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "toolkit for shipping database applications on Firebird")
set(CPACK_PACKAGE_DESCRIPTION
    "Klonar keeps generation and installation projects in a metadata database.
Its designer, klonar, copies the data of an old database into a freshly built
new one table by table (with its scripts, generators, triggers, indexes and
foreign keys), writes and loads update files, designs installations and builds
installer folders. klonar-cli runs the same work without a window; the setup
program of the installers lies in /usr/lib/klonar.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${KLONAR_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins, libxml2")
# The PDF export draws CJK text with the glyphs of this font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
