# The install manifest: the list of what make install put in place, kept
# beside the programs (PREFIX/lib/amorta/install-manifest) so that make
# uninstall reads it and needs neither a build directory nor a build. Used
# by the install script (cmake --install) and by cmake/uninstall.cmake.
#
# One entry a line, each path as installed, without DESTDIR:
#   file PATH          a file or a link the install put there
#   config SHA256 PATH a settings file: removed only while it holds what
#                      the install put there
#   dir PATH           a directory the install created, removed once empty
# A directory that was there before the install (PREFIX/bin, say) is not
# listed and stays, empty or not.

set(AMORTA_MANIFEST_NAME install-manifest)

# DESTDIR as a prefix of paths: normalised, no '/' at its end ("" for none).
function(amorta_destdir out_var)
  set(destdir "$ENV{DESTDIR}")
  if(destdir)
    cmake_path(NORMAL_PATH destdir)
    string(REGEX REPLACE "/+$" "" destdir "${destdir}")
  endif()
  set(${out_var} "${destdir}" PARENT_SCOPE)
endfunction()

# The absolute path (without DESTDIR) of an install directory: dir itself
# when absolute, else under prefix.
function(amorta_install_path out_var prefix dir)
  if(IS_ABSOLUTE "${dir}")
    set(path "${dir}")
  else()
    set(path "${prefix}/${dir}")
  endif()
  cmake_path(NORMAL_PATH path)
  string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
  set(${out_var} "${path}" PARENT_SCOPE)
endfunction()

# The manifest's path under prefix, without DESTDIR.
function(amorta_manifest_path out_var prefix program_dir)
  amorta_install_path(dir "${prefix}" "${program_dir}")
  set(${out_var} "${dir}/${AMORTA_MANIFEST_NAME}" PARENT_SCOPE)
endfunction()

# The directories (without DESTDIR) that do not exist yet under DESTDIR:
# each of dirs (install directories, as amorta_install_path takes them) and
# those above it.
function(amorta_missing_dirs out_var prefix)
  amorta_destdir(destdir)
  set(missing "")
  foreach(dir IN LISTS ARGN)
    amorta_install_path(path "${prefix}" "${dir}")
    while(NOT path STREQUAL "/" AND NOT EXISTS "${destdir}${path}")
      list(APPEND missing "${path}")
      cmake_path(GET path PARENT_PATH path)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES missing)
  set(${out_var} "${missing}" PARENT_SCOPE)
endfunction()

# Reads the manifest at path (under DESTDIR) into files, configs (each
# "SHA256 PATH") and dirs; all empty when there is none.
function(amorta_read_manifest path files_var configs_var dirs_var)
  set(files "")
  set(configs "")
  set(dirs "")
  if(EXISTS "${path}")
    file(STRINGS "${path}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^file (/.*)$")
        list(APPEND files "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^config ([0-9a-f]+ /.*)$")
        list(APPEND configs "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^dir (/.*)$")
        list(APPEND dirs "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  set(${files_var} "${files}" PARENT_SCOPE)
  set(${configs_var} "${configs}" PARENT_SCOPE)
  set(${dirs_var} "${dirs}" PARENT_SCOPE)
endfunction()

# Writes the manifest at manifest (without DESTDIR) for the files of this
# install (installed: their paths as the install script lists them), those under config_dir taken for settings files, and the
# directories created: missing, which exist now, and those an earlier
# install here created, which still do.
function(amorta_write_manifest manifest config_dir installed missing)
  amorta_destdir(destdir)
  string(LENGTH "${destdir}/" cut)
  amorta_read_manifest("${destdir}${manifest}" old_files old_configs dirs)
  foreach(dir IN LISTS missing)
    list(APPEND dirs "${dir}")
  endforeach()
  set(text "# What make install put here; make uninstall removes it (cmake/install_manifest.cmake).\n")
  foreach(path IN LISTS installed)
    # Listed with DESTDIR or without it, as CMake's version has it.
    string(FIND "${path}" "${destdir}/" at)
    if(destdir AND at EQUAL 0)
      math(EXPR keep "${cut} - 1")
      string(SUBSTRING "${path}" ${keep} -1 path)
    endif()
    if(path STREQUAL manifest)
      continue()
    endif()
    string(FIND "${path}" "${config_dir}/" at)
    if(at EQUAL 0)
      file(SHA256 "${destdir}${path}" sum)
      string(APPEND text "config ${sum} ${path}\n")
    else()
      string(APPEND text "file ${path}\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(SORT dirs)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${destdir}${dir}")
      string(APPEND text "dir ${dir}\n")
    endif()
  endforeach()
  file(WRITE "${destdir}${manifest}" "${text}")
endfunction()
