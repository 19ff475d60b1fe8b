# The Debian package: scripts/package builds it with cpack. The libraries the programs link are found by
# dpkg-shlibdeps; what Qt loads at run time as plugins it cannot see, so those packages are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME examora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Examora")
set(CPACK_PACKAGE_CONTACT ${EXAMORA_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quizzes, training records and a questionnaire composer for schools")
# Debian wants the lines of the long description shorter than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Teachers compose questionnaires, learners answer them in quiz windows with\n"
    "immediate feedback, and every exercise is kept in a training-record database\n"
    "for rankings and per-question statistics. examora-cli checks, converts and\n"
    "packages questionnaires and works on the training records from the terminal.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
find_program(EXAMORA_STRIP NAMES ${CMAKE_STRIP} strip REQUIRED)
set(CPACK_EXAMORA_STRIP ${EXAMORA_STRIP})
set(CPACK_EXAMORA_PROGRAMS bin/examora bin/examora-cli libexec/examora/examora-cli-full)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripComments.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${EXAMORA_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The records need the SQLite driver, the windows the X11 platform; sounds, the spell check and records on
# a PostgreSQL server work without their packages, only quietly less (a server is then refused by name).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, hunspell-en-us, hunspell-de-de, libqt6sql6-psql")
include(CPack)
