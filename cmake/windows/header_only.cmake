# header_only_package(TARGET HEADER_FOLDER): TARGET compiles with the build machine's
# /usr/include/HEADER_FOLDER and none of its other headers.
function(header_only_package target folder)
  if(TARGET ${target})
    return()
  endif()
  set(include ${CMAKE_BINARY_DIR}/header-only/${folder})
  file(MAKE_DIRECTORY ${include})
  file(CREATE_LINK /usr/include/${folder} ${include}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include})
endfunction()
