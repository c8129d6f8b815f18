# amorta_layer(TARGET FOLDER) gives TARGET the include path of the layer in
# FOLDER: a directory of the build tree holding one link, named FOLDER, to
# that folder. "FOLDER/file.h" is found; a header of a layer the target
# neither is nor links is not, so an include upwards fails to build. The
# library is built with the project's flags (cmake/flags.cmake).
function(amorta_layer target folder)
  amorta_use_flags(${target})
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
