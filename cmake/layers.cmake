# amorta_layer(TARGET FOLDER) gives TARGET the include path of the layer in
# FOLDER: a directory of the build tree holding one link, named FOLDER, to
# that folder. "FOLDER/file.h" is found; a header of a layer the target
# neither is nor links is not, so an include upwards fails to build. FOLDER
# may be a folder inside another (calc/print): the link then sits at that
# same path, and "calc/print/file.h" is found while the other folders of
# calc/ are not. The library is built with the project's flags
# (cmake/flags.cmake).
function(amorta_layer target folder)
  amorta_use_flags(${target})
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
