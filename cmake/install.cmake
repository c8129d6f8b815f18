# The calculator, the help reader and the help file go into one program
# directory: the calculator finds the reader beside itself and the reader the
# help file, through the running program's own path. PREFIX/bin holds links
# to the two programs and the tools themselves; the manual pages go to man1.
# HLPVIEW, hlxpack and AMORTA.HLX (made by hlxpack in the build directory) are
# installed when the build makes them.
include(GNUInstallDirs)
set(AMORTA_PROGRAM_DIR lib/amorta)
set(AMORTA_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${AMORTA_LINK_DIR})
file(RELATIVE_PATH AMORTA_BIN_TO_PROGRAMS /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${AMORTA_PROGRAM_DIR})

set(AMORTA_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man1)

# A program of the program directory, its lower-case link in PREFIX/bin and
# its manual page.
function(amorta_install_program target link)
  install(TARGETS ${target} RUNTIME DESTINATION ${AMORTA_PROGRAM_DIR})
  file(CREATE_LINK ${AMORTA_BIN_TO_PROGRAMS}/${target} ${AMORTA_LINK_DIR}/${link} SYMBOLIC)
  install(FILES ${AMORTA_LINK_DIR}/${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/${link}.1 DESTINATION ${AMORTA_MAN_DIR})
endfunction()

# A tool of PREFIX/bin and its manual page.
function(amorta_install_tool target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/${target}.1 DESTINATION ${AMORTA_MAN_DIR})
endfunction()

amorta_install_program(AMORTA amorta)
amorta_install_tool(amortacfg)
if(TARGET HLPVIEW)
  amorta_install_program(HLPVIEW hlpview)
endif()
if(TARGET hlxpack)
  amorta_install_tool(hlxpack)
endif()
get_source_file_property(AMORTA_HELP_FILE_BUILT ${CMAKE_BINARY_DIR}/AMORTA.HLX GENERATED)
if(AMORTA_HELP_FILE_BUILT)
  install(FILES ${CMAKE_BINARY_DIR}/AMORTA.HLX DESTINATION ${AMORTA_PROGRAM_DIR})
endif()

# The README and the licence in the documentation directory; the bash
# completion of each program that has one, under the program's name.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
file(GLOB AMORTA_COMPLETIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/completion/*)
install(FILES ${AMORTA_COMPLETIONS} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)
