# amorta_add_program(NAME SOURCES src... LIBRARIES lib... [LINK link | TOOL])
# adds the program NAME and how it is installed:
#   LINK link       into the program directory, with the link PREFIX/bin/link
#                   to it and the manual page man/link.1;
#   TOOL            into PREFIX/bin, with the manual page man/NAME.1;
#   neither         not installed.
# Each is built with the project's flags (cmake/flags.cmake).
# Every program links the C++ run-time in, sections no one uses dropped:
# only the parts the program uses are loaded, rather than the start-up pages
# of the whole shared library (bench/README.md).
function(amorta_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TOOL" "LINK" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  amorta_use_flags(${name})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(NOT AMORTA_SANITIZE)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
  endif()
  # With pow and log linked in, the shared math library the compiler adds
  # is left out unless something else needs it (cmake/linked_math.cmake).
  # The rounding-mode functions are taken from the platform library before
  # the C++ run-time asks for them, which comes after it on the line.
  if(AMORTA_LINKED_MATH_OBJECTS)
    target_link_options(${name} PRIVATE -Wl,--as-needed -Wl,--undefined=fesetround -Wl,--undefined=fegetround)
  endif()
  if(arg_LINK)
    install(TARGETS ${name} RUNTIME DESTINATION ${AMORTA_PROGRAM_DIR})
    file(CREATE_LINK ${AMORTA_BIN_TO_PROGRAMS}/${name} ${AMORTA_LINK_DIR}/${arg_LINK} SYMBOLIC)
    install(FILES ${AMORTA_LINK_DIR}/${arg_LINK} DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES man/${arg_LINK}.1 DESTINATION ${AMORTA_MAN_DIR})
  elseif(arg_TOOL)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES man/${name}.1 DESTINATION ${AMORTA_MAN_DIR})
  endif()
endfunction()
