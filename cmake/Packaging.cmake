# Installing and packaging: every program goes into one folder, /usr/lib/stampwise, beside the
# others and the keyboard hook library, as the terminal and the installer expect them
# ("the program folder"). `cpack -G DEB` in the build folder makes one Debian package of them.

set(STAMPWISE_PROGRAM_FOLDER lib/stampwise)

# stampwise_install_program(TARGET...): each program's own CMakeLists names its targets, so a
# program added later joins the package with one line.
function(stampwise_install_program)
  install(TARGETS ${ARGN}
    RUNTIME DESTINATION ${STAMPWISE_PROGRAM_FOLDER}
    LIBRARY DESTINATION ${STAMPWISE_PROGRAM_FOLDER})
endfunction()

# The package takes what the build made; packaging never rebuilds the whole tree (tests,
# benchmarks) on its way.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Debian wants the changelog compressed, reproducibly.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
execute_process(
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog
  OUTPUT_FILE ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION share/doc/stampwise)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stampwise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Linden")
set(CPACK_PACKAGE_CONTACT "Linden <stampwise@linden.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "loyalty-card terminal, its reference service and installer")
set(CPACK_PACKAGE_DESCRIPTION
  "The loyalty-card terminal stampwise for shops, its camera reader lensreader,\nthe reference central service stampcentral and the installer stampsetup, in\none program folder (/usr/lib/stampwise). Run stampsetup from that folder, with\nSetup.ini and Deployment.ini beside it, to install a terminal for a shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link are found by dpkg-shlibdeps; what they only use at run
# time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pcscd, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
include(CPack)
