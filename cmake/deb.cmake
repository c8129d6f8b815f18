# make deb: the Debian package amorta_VERSION_ARCH.deb in the build
# directory, made by debhelper from debian/ in a copy of the source tree
# with the same install rules as make install.
add_custom_target(deb
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/build-deb.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
  USES_TERMINAL VERBATIM)
