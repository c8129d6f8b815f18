# The directories make install creates, noted so that make uninstall can
# remove them again once they are empty, and only them: a directory that was
# there before the install (PREFIX/bin, say) stays, empty or not. Used by the
# install script (cmake --install) and by uninstall.cmake; the note of each
# DESTDIR and PREFIX is a file of the build directory.

# The destination root "$DESTDIR$PREFIX", and the note of the directories
# installs there created.
function(amorta_install_root root_var note_var prefix build_dir)
  set(root "$ENV{DESTDIR}/${prefix}")
  cmake_path(NORMAL_PATH root)
  string(REGEX REPLACE "(.)/$" "\\1" root "${root}")
  string(MD5 key "${root}")
  set(${root_var} "${root}" PARENT_SCOPE)
  set(${note_var} "${build_dir}/install-dirs/${key}" PARENT_SCOPE)
endfunction()

# The directories under root that do not exist yet: each of dirs (relative
# to root) and those above it, up to root's own parents below DESTDIR.
function(amorta_missing_dirs out_var root)
  set(destdir "$ENV{DESTDIR}")
  cmake_path(NORMAL_PATH destdir)
  string(REGEX REPLACE "/$" "" destdir "${destdir}")
  set(missing "")
  foreach(dir IN LISTS ARGN)
    set(path "${root}/${dir}")
    cmake_path(NORMAL_PATH path)
    string(REGEX REPLACE "/$" "" path "${path}")
    string(LENGTH "${destdir}" floor)
    string(LENGTH "${path}" length)
    while(length GREATER floor AND NOT path STREQUAL "/" AND NOT EXISTS "${path}")
      list(APPEND missing "${path}")
      cmake_path(GET path PARENT_PATH path)
      string(LENGTH "${path}" length)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES missing)
  set(${out_var} "${missing}" PARENT_SCOPE)
endfunction()

# Adds to the note those of the missing directories that exist now.
function(amorta_note_created_dirs note)
  set(created "")
  if(EXISTS "${note}")
    file(STRINGS "${note}" created)
  endif()
  foreach(path IN LISTS ARGN)
    if(IS_DIRECTORY "${path}")
      list(APPEND created "${path}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES created)
  if(created)
    list(JOIN created "\n" text)
    file(WRITE "${note}" "${text}\n")
  endif()
endfunction()

# Removes the noted directories that are empty, deepest first; the note
# keeps those that are not.
function(amorta_remove_created_dirs note)
  if(NOT EXISTS "${note}")
    return()
  endif()
  file(STRINGS "${note}" created)
  # A directory sorts after every directory above it.
  list(SORT created ORDER DESCENDING)
  set(kept "")
  foreach(path IN LISTS created)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
      execute_process(COMMAND rmdir "${path}" RESULT_VARIABLE failed ERROR_QUIET)
      if(failed)
        list(APPEND kept "${path}")
      else()
        message(STATUS "Removing: ${path}")
      endif()
    endif()
  endforeach()
  if(kept)
    list(JOIN kept "\n" text)
    file(WRITE "${note}" "${text}\n")
  else()
    file(REMOVE "${note}")
  endif()
endfunction()
