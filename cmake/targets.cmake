# Compiler settings, and the functions that declare the project's libraries and tests.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# Designated initialisers leave members out on purpose.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 sees overlapping copies in every "literal" + std::string (GCC bug 105651), and reads
  # a moved std::optional of a std::variant as uninitialised when optimising (GCC bug 107138).
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()

if(CIRROLINK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every test program links the whole module, so its debug information is kept compressed and its
# relocations packed: uncompressed, the test build took nearly 7 GB of disk.
if(CMAKE_BUILD_TYPE MATCHES "Deb")
  add_compile_options(-gz)
  add_link_options(-gz -Wl,-z,pack-relative-relocs)
endif()

if(CIRROLINK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# One folder of src/. Its includes are written from src/.
#   cirrolink_library(NAME SOURCES file... [LINK target...])
function(cirrolink_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINK")
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# A library of standin/ or tests/. Its includes are written from the repository's root.
#   support_library(NAME SOURCES file... [LINK target...])
function(support_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINK")
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# A GoogleTest program. CTest runs each of its tests in a process of its own.
#   cirrolink_test(NAME [SERIAL] SOURCES file... [LINK target...])
# SERIAL runs each test of it while no other test runs.
function(cirrolink_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "SERIAL" "" "SOURCES;LINK")
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gmock GTest::gtest_main)
  set(properties)
  if(ARG_SERIAL)
    set(properties PROPERTIES RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    ${properties})
endfunction()
