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

# The README and the licence in the documentation directory; the bash
# completion of each program that has one, under the program's name.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
file(GLOB AMORTA_COMPLETIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/completion/*)
install(FILES ${AMORTA_COMPLETIONS} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
