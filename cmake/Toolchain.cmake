# Language level, warnings, sanitizers and the compiler cache: the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

include_directories("${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/include")
# A generated file is included by its path below this folder, as a source is by its path.
set(QX_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
include_directories("${QX_GENERATED_DIR}")

add_compile_options(
  -Wall -Wextra -Wshadow -Wformat=2 -Wimplicit-fallthrough -Wno-missing-field-initializers -Werror
  -fno-semantic-interposition -ffunction-sections -fdata-sections
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
add_link_options(LINKER:--gc-sections)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A module with a unique symbol can never be unloaded.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # These fire falsely inside std::string and std::optional when optimizing.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
  endif()
endif()

if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(QX_FUZZERS)
  # The function and vptr checks compare type records by address, which differ between modules.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function,vptr)
endif()

find_program(QX_LLD ld.lld)
if(QX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

find_program(QX_CCACHE ccache)
if(QX_CCACHE)
  # With a base directory, checkouts in different places share one cache.
  set(launcher env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${QX_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
