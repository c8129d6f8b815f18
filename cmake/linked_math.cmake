# pow and log linked into the programs rather than the shared math library
# mapped: glibc's own versions of them for processors with FMA and AVX2,
# taken from its static math library (platform/linked_math.cpp picks them
# where glibc's shared library would, and asks that library elsewhere).
# Mapping the shared library costs half a megabyte of resident memory at
# the start, for two functions (bench/README.md). Not in the sanitizer and
# fuzzing builds, nor where the objects are not found (another processor,
# another C library): the programs then use the shared library as usual.
# The C++ run-time's from_chars sets the rounding mode: those two small
# functions come along, or the linker would keep the shared library for
# them. Sets AMORTA_LINKED_MATH_OBJECTS to the objects, or leaves it empty.
set(AMORTA_LINKED_MATH_OBJECTS "")
set(linked_math_names e_pow-fma.o e_log-fma.o e_exp_data.o e_pow_log_data.o e_log_data.o fesetround.o fegetround.o)
if(NOT AMORTA_SANITIZE AND NOT AMORTA_FUZZ AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libm.a
                  OUTPUT_VARIABLE libm_archive OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${libm_archive}" AND EXISTS "${libm_archive}")
    # libm.a may be a linker script naming the archive.
    file(READ "${libm_archive}" libm_head LIMIT 400)
    if(libm_head MATCHES "GROUP *\\( *([^ )]+libm[^ )]*\\.a)")
      set(libm_archive "${CMAKE_MATCH_1}")
    endif()
    set(linked_math_dir ${CMAKE_BINARY_DIR}/linked_math)
    file(REMOVE_RECURSE ${linked_math_dir})
    file(MAKE_DIRECTORY ${linked_math_dir})
    execute_process(COMMAND ${CMAKE_AR} x ${libm_archive} ${linked_math_names}
                    WORKING_DIRECTORY ${linked_math_dir} RESULT_VARIABLE linked_math_failed
                    OUTPUT_QUIET ERROR_QUIET)
    set(linked_math_found ON)
    foreach(name ${linked_math_names})
      if(NOT EXISTS ${linked_math_dir}/${name})
        set(linked_math_found OFF)
      endif()
      list(APPEND AMORTA_LINKED_MATH_OBJECTS ${linked_math_dir}/${name})
    endforeach()
    if(linked_math_failed OR NOT linked_math_found)
      set(AMORTA_LINKED_MATH_OBJECTS "")
    endif()
  endif()
endif()
if(AMORTA_LINKED_MATH_OBJECTS)
  message(STATUS "pow and log: linked from ${libm_archive}")
else()
  message(STATUS "pow and log: from the shared math library")
endif()
