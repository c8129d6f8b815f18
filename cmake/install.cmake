# Where make install puts things. The calculator, the help reader and the
# help file go into one program directory: the calculator finds the reader
# beside itself and the reader the help file, through the running program's
# own path. PREFIX/bin holds links to the two programs and the tools
# themselves; the manual pages go to man1.
include(GNUInstallDirs)
set(AMORTA_PROGRAM_DIR lib/amorta)
set(AMORTA_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man1)
set(AMORTA_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${AMORTA_LINK_DIR})
file(RELATIVE_PATH AMORTA_BIN_TO_PROGRAMS /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${AMORTA_PROGRAM_DIR})
set(AMORTA_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The system-wide settings file, read between the installed record and the
# user's file: under the prefix's sysconfdir as GNUInstallDirs gives it
# (PREFIX/etc; /etc for the prefix /usr and the Debian package). The
# calculator has the path built in, so make install configures the build
# for its PREFIX first. Installed holding only comments; under /etc the
# Debian package makes it a conffile.
set(AMORTA_SYSTEM_SETTINGS_FILE ${CMAKE_INSTALL_FULL_SYSCONFDIR}/amorta/settings)
if(CMAKE_INSTALL_FULL_SYSCONFDIR STREQUAL "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}")
  set(AMORTA_SYSCONF_DIR ${CMAKE_INSTALL_SYSCONFDIR}/amorta)  # follows --prefix
else()
  set(AMORTA_SYSCONF_DIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/amorta)
endif()

# Every directory the install rules put files in. The install writes its
# manifest (cmake/install_manifest.cmake): the files it installed and the
# directories, of these and those above them, it created, so that make
# uninstall removes exactly those. The first rule looks before anything is
# installed; amorta_install_done() adds the last. An install for a package
# manager, which keeps its own list, is made with AMORTA_NO_MANIFEST set.
set(AMORTA_INSTALL_DIRS ${CMAKE_INSTALL_BINDIR} ${AMORTA_PROGRAM_DIR} ${AMORTA_MAN_DIR} ${CMAKE_INSTALL_DOCDIR}
    ${AMORTA_COMPLETION_DIR} ${AMORTA_SYSCONF_DIR})
install(CODE "
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_manifest.cmake\")
  amorta_missing_dirs(amorta_missing \"\${CMAKE_INSTALL_PREFIX}\" ${AMORTA_INSTALL_DIRS})")
function(amorta_install_done)
  install(CODE "
    if(NOT DEFINED ENV{AMORTA_NO_MANIFEST})
      amorta_manifest_path(amorta_manifest \"\${CMAKE_INSTALL_PREFIX}\" ${AMORTA_PROGRAM_DIR})
      amorta_install_path(amorta_config_dir \"\${CMAKE_INSTALL_PREFIX}\" ${AMORTA_SYSCONF_DIR})
      amorta_write_manifest(\"\${amorta_manifest}\" \"\${amorta_config_dir}\"
                            \"\${CMAKE_INSTALL_MANIFEST_FILES}\" \"\${amorta_missing}\")
    endif()")
endfunction()

# The README and the licence in the documentation directory; the bash
# completion of each program that has one, under the program's name.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB AMORTA_COMPLETIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/completion/*)
install(FILES ${AMORTA_COMPLETIONS} DESTINATION ${AMORTA_COMPLETION_DIR})
install(FILES etc/settings DESTINATION ${AMORTA_SYSCONF_DIR})
