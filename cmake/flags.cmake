# amorta_use_flags(TARGET...) compiles and links each TARGET with the
# project's flags, those of amorta_flags (CMakeLists.txt): the warnings, a
# section for each function and object, and the instrumentation of a
# sanitizer or fuzzing build. Every library (amorta_layer), program
# (amorta_add_program), test, fuzz target and benchmark takes them; they
# reach no other target, and no library hands them on to what links it.
function(amorta_use_flags)
  foreach(target ${ARGN})
    target_link_libraries(${target} PRIVATE amorta_flags)
  endforeach()
endfunction()
