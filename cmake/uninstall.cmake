# Removes what make install put under DESTDIR and PREFIX, as the install's
# manifest lists it (cmake/install_manifest.cmake); needs no build:
#   DESTDIR=... cmake -DPREFIX=/usr/local -P cmake/uninstall.cmake
# A settings file that was changed since the install stays, and says so.
# The directories the install created go once empty, and the program and
# documentation directories, which nothing else uses, whoever made them.
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/install_manifest.cmake")

if(NOT PREFIX)
  set(PREFIX /usr/local)
endif()
if(NOT IS_ABSOLUTE "${PREFIX}")
  message(FATAL_ERROR "PREFIX must be an absolute path, not '${PREFIX}'")
endif()
set(program_dir lib/amorta)
set(doc_dir share/doc/amorta)

amorta_destdir(destdir)
amorta_manifest_path(manifest "${PREFIX}" "${program_dir}")
if(NOT EXISTS "${destdir}${manifest}")
  message(STATUS "Nothing to remove: no install manifest at ${destdir}${manifest}")
  return()
endif()
amorta_read_manifest("${destdir}${manifest}" files configs dirs)

foreach(file IN LISTS files)
  set(path "${destdir}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  endif()
endforeach()
foreach(config IN LISTS configs)
  string(REGEX REPLACE "^([0-9a-f]+) (.*)$" "\\1;\\2" entry "${config}")
  list(GET entry 0 sum)
  list(GET entry 1 file)
  set(path "${destdir}${file}")
  if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
    file(SHA256 "${path}" now)
    if(now STREQUAL sum)
      message(STATUS "Removing: ${path}")
      file(REMOVE "${path}")
    else()
      message(STATUS "Keeping: ${path} (changed since the install)")
    endif()
  endif()
endforeach()
message(STATUS "Removing: ${destdir}${manifest}")
file(REMOVE "${destdir}${manifest}")

# The program directory and the documentation directory are ours alone;
# then the directories the install made, deepest first (a directory sorts
# after every directory above it). rmdir removes each only when empty.
amorta_install_path(own_program "${PREFIX}" "${program_dir}")
amorta_install_path(own_doc "${PREFIX}" "${doc_dir}")
list(SORT dirs ORDER DESCENDING)
foreach(dir IN ITEMS "${own_program}" "${own_doc}" LISTS dirs)
  set(path "${destdir}${dir}")
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    execute_process(COMMAND rmdir "${path}" RESULT_VARIABLE kept ERROR_QUIET)
    if(NOT kept)
      message(STATUS "Removing: ${path}")
    elseif(NOT dir STREQUAL own_program AND NOT dir STREQUAL own_doc)
      message(STATUS "Keeping: ${path} (it holds other files)")
    endif()
  endif()
endforeach()
