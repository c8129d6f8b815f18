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

# Every directory the install rules put files in. The install notes which of
# them, and of the directories above them, it creates, so that the uninstall
# removes those again once empty (cmake/created_dirs.cmake). The first rule
# looks before anything is installed; amorta_install_done() adds the last.
set(AMORTA_INSTALL_DIRS ${CMAKE_INSTALL_BINDIR} ${AMORTA_PROGRAM_DIR} ${AMORTA_MAN_DIR} ${CMAKE_INSTALL_DOCDIR}
    ${AMORTA_COMPLETION_DIR})
install(CODE "
  include(\"${CMAKE_CURRENT_LIST_DIR}/created_dirs.cmake\")
  amorta_install_root(amorta_root amorta_note \"\${CMAKE_INSTALL_PREFIX}\" \"${CMAKE_BINARY_DIR}\")
  amorta_missing_dirs(amorta_missing \"\${amorta_root}\" ${AMORTA_INSTALL_DIRS})")
function(amorta_install_done)
  # The uninstall's own listing install notes nothing.
  install(CODE "
    if(NOT DEFINED ENV{AMORTA_INSTALL_LISTING})
      amorta_note_created_dirs(\"\${amorta_note}\" \${amorta_missing})
    endif()")
endfunction()

# The README and the licence in the documentation directory; the bash
# completion of each program that has one, under the program's name.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB AMORTA_COMPLETIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/completion/*)
install(FILES ${AMORTA_COMPLETIONS} DESTINATION ${AMORTA_COMPLETION_DIR})
