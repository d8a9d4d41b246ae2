# Compiles files into whatever links the object library `target`: as ELF notes, or on Windows as
# the resources of the module.
#   add_resource_library(TARGET [TYPE NAME FILE]...)
function(add_resource_library target)
  set(source "")
  set(files "")
  while(ARGN)
    list(POP_FRONT ARGN type name file)
    cmake_path(ABSOLUTE_PATH file NORMALIZE)
    list(APPEND files ${file})
    # The hash makes the source change with the file, which the compiler itself does not see.
    file(MD5 ${file} hash)
    if(WIN32)
      # "#10" is the number 10. A quoted name would run into the file name before it.
      string(REGEX REPLACE "^#" "" type ${type})
      string(REGEX REPLACE "^#" "" name ${name})
      string(APPEND source "/* ${hash} */ ${name} ${type} \"${file}\"\n")
    else()
      string(APPEND source "asm(R\"(
  .pushsection .note.velmora, \"a\", %note
  .balign 4
  .long 8, 2f - 1f, 0
  .asciz \"Velmora\"
1:.asciz \"${type}\", \"${name}\"
  .incbin \"${file}\"  # ${hash}
2:.balign 4
  .popsection
)\");\n")
    endif()
  endwhile()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  if(WIN32)
    set(source_file ${target}.rc)
  else()
    set(source_file ${target}.cpp)
  endif()
  file(CONFIGURE OUTPUT ${source_file} CONTENT "${source}" @ONLY)
  add_library(${target} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${source_file})
endfunction()
