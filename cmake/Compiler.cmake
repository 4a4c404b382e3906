# Language, warnings, sanitizers, and the tools that make a build fast when they are installed.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(PARTORA_SANITIZERS "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
option(PARTORA_FUZZ "Link the fuzz targets with libFuzzer" OFF)

# One code model for all, since the plug-ins link the same libraries and precompiled headers as the programs.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -fPIC -fno-semantic-interposition -pthread)
add_compile_definitions(_FILE_OFFSET_BITS=64)
add_link_options(-pthread LINKER:--as-needed)

if(PARTORA_SANITIZERS)
    add_compile_options(-fsanitize=${PARTORA_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${PARTORA_SANITIZERS})
endif()

# The cache takes objects built with the precompiled headers only when it may overlook their time stamps.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
