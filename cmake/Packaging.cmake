# The Debian package: cmake --build --preset release --target package makes
# zapas_<version>_amd64.deb in the build folder. Its files are what
# cmake --install puts under /usr; the desktop's caches are refreshed by
# the package manager's triggers on the target system, so the package has no
# maintainer scripts.
#
# lintian (also with --pedantic) reports nothing on it. What it would
# otherwise say, and what answers it:
# - no-manual-page: desktop/zapas.1;
# - no-copyright-file, no-changelog: the doc folder's copyright (in Debian's
#   machine-readable format) and changelog.gz (made from CHANGELOG.md);
# - binary-has-unneeded-section: the stripped install also drops .comment
#   and .note (app/CMakeLists.txt);
# - hardening-no-bindnow, hardening-no-fortify-functions: the program is
#   linked with -z relro -z now (app/CMakeLists.txt) and its code compiled
#   with _FORTIFY_SOURCE=2 (below);
# - custom-library-search-path: the program has no RPATH of its own.

# The release build is what the package ships: the code that goes into the
# program uses libc's checked functions, as Debian builds its own packages.
foreach(target IN ITEMS zapas zapasprogram zapasui zapaswidgets zapascore stockmodel
                        zapas-solve zapassolve zapasbatch caseinput tablereader zapasdocument zapaspython)
  if(TARGET ${target})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-D_FORTIFY_SOURCE=2>)
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zapas)
set(CPACK_PACKAGE_VENDOR "The zapas developers")
set(CPACK_PACKAGE_CONTACT "${ZAPAS_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Every component but the one that refreshes a private prefix's caches.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZAPAS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the window's font and Qt's own
# Russian texts (loaded from Qt's translations folder) are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
# The Python module is built for one version of the system's Python 3
# (python/CMakeLists.txt).
if(ZAPAS_PYTHON_DEPENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${ZAPAS_PYTHON_DEPENDS}")
endif()
# zapas.day_outcomes gives numpy arrays; the rest of the module needs no numpy.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS python3-numpy)
# Files owned by root, directories 0755, as dpkg expects.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for a newspaper seller's stock problem")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Zapas finds how many copies of each of three newspaper titles to order
for a day so that the expected profit is greatest. For each title it
takes the purchase, sale and hand-back price of a copy, the share of
disappointed customers who buy another title when it is sold out, and
how often each level of daily demand occurs; it then tries every order
plan and shows the best one, with the profit of each title.

The arithmetic is exact to the bit (80-bit extended precision), the
search runs in the background with progress and cancelling, and a fast
search gives exactly the results of trying every plan.

zapas-solve solves many cases without the window (case files or JSON
lines in, a JSON line or CSV row per case out), and the Python 3 module
zapas gives the same search to scripts and notebooks.]])

include(CPack)
