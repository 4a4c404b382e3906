# The kinds of target that a folder can declare. The build folder is laid out like an installed tree.

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(PARTORA_DATA_DIR ${PROJECT_BINARY_DIR}/share/partora)

# Adds every folder with a CMakeLists.txt at or below the given ones.
function(partora_subfolders)
    foreach(root ${ARGN})
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/CMakeLists.txt)
        foreach(list ${lists})
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

# The sources at and below the given folders, except those of a subfolder that is a target of its own.
function(partora_sources result)
    foreach(root ${ARGN})
        cmake_path(ABSOLUTE_PATH root NORMALIZE)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cpp)
        file(GLOB_RECURSE others ${root}/*/CMakeLists.txt)
        foreach(other ${others})
            cmake_path(GET other PARENT_PATH folder)
            file(GLOB_RECURSE theirs ${folder}/*.cpp)
            list(REMOVE_ITEM found ${theirs} "")
        endforeach()
        list(APPEND sources ${found})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Precompiled headers, each built once and shared by all targets of its kind.
function(partora_precompiled name)
    cmake_parse_arguments(ARG "" "" "HEADERS;DEPENDS" ${ARGN})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    target_precompile_headers(${name} PRIVATE <algorithm> <array> <chrono> <cmath> <filesystem> <functional> <map>
                              <memory> <optional> <span> <string> <unordered_map> <utility> <variant> <vector> ${ARG_HEADERS})
endfunction()
partora_precompiled(pch_engine)
partora_precompiled(pch_gui HEADERS <wx/wx.h> DEPENDS wx::gui)

function(partora_configure name pch)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_precompile_headers(${name} REUSE_FROM ${pch})
    target_compile_options(${name} PRIVATE -Wno-error=invalid-pch)
    target_link_libraries(${name} PUBLIC ${ARGN})
    if(pch STREQUAL pch_gui)
        target_link_libraries(${name} PUBLIC wx::gui)
    endif()
endfunction()

# Reads the arguments that all kinds share: [GUI] [SOURCES files | FOLDERS folders] [DEPENDS targets].
# Without SOURCES a target takes its own folder, less "main.cpp".
macro(partora_read_arguments flags)
    cmake_parse_arguments(ARG "GUI;${flags}" "" "SOURCES;FOLDERS;DEPENDS" ${ARGN})
    if(NOT ARG_SOURCES)
        partora_sources(ARG_SOURCES . ${ARG_FOLDERS})
    endif()
    set(pch pch_engine)
    if(ARG_GUI)
        set(pch pch_gui)
    endif()
endmacro()

# A module keeps the static libraries that it links to itself, and finds the shared ones beside it.
function(partora_install_module name)
    target_link_options(${name} PRIVATE LINKER:--exclude-libs,ALL)
    set_target_properties(${name} PROPERTIES INSTALL_RPATH $ORIGIN)
    install(TARGETS ${name} DESTINATION lib)
endfunction()

# A static library, or with SHARED an installed lib/lib<name>.so.
function(partora_library name)
    partora_read_arguments(SHARED ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
        partora_install_module(${name})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    partora_configure(${name} ${pch} ${ARG_DEPENDS})
endfunction()

# A program in bin/, installed unless it is a TOOL.
function(partora_program name)
    partora_read_arguments(TOOL ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    partora_configure(${name} ${pch} ${ARG_DEPENDS})
    if(NOT ARG_TOOL)
        add_dependencies(${name} data)
        install(TARGETS ${name} DESTINATION bin)
    endif()
endfunction()

# A shared module, lib/<name>.so.
function(partora_plugin name)
    partora_read_arguments("" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX "")
    partora_configure(${name} ${pch} ${ARG_DEPENDS})
    partora_install_module(${name})
endfunction()

if(BUILD_TESTING)
    include(GoogleTest)
    partora_precompiled(pch_test HEADERS <gtest/gtest.h> <gmock/gmock.h> DEPENDS GTest::gmock)
endif()

# Code that several test programs share.
function(partora_test_library name)
    partora_read_arguments("" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    partora_configure(${name} pch_test ${ARG_DEPENDS} GTest::gmock)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# A GoogleTest program in tests/bin/. Each case is a test of its own, except that the cases of a WHOLE program
# share one process, and those of a DISPLAY program also a private X server. Each case of a NETWORK program has a
# network to itself.
function(partora_test name)
    partora_read_arguments("DISPLAY;WHOLE;NETWORK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/bin)
    partora_configure(${name} pch_test ${ARG_DEPENDS} test_support)
    add_dependencies(${name} data)
    if(ARG_NETWORK)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/with-network)
    endif()
    if(ARG_DISPLAY)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display $<TARGET_FILE:${name}>)
    elseif(ARG_WHOLE)
        add_test(NAME ${name} COMMAND ${name})
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    endif()
endfunction()

# bin/<name> from <name>.cpp, with Google Benchmark.
function(partora_benchmark name)
    partora_program(${name} TOOL SOURCES ${name}.cpp ${ARGN})
    target_link_libraries(${name} PUBLIC benchmark::benchmark)
    add_dependencies(${name} data)
endfunction()

# bin/<name> from <name>.cpp, which defines LLVMFuzzerTestOneInput, and a test labelled "fuzz" that replays
# fuzz/corpus/<name>/. The fuzz preset links libFuzzer, which replays the corpus when asked for no new runs; the
# others link a replayer of our own. The target "fuzzers" builds them all.
if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
endif()
function(partora_fuzzer name)
    set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    if(PARTORA_FUZZ)
        partora_program(${name} TOOL SOURCES ${name}.cpp ${ARGN})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_test(NAME ${name} COMMAND ${name} -runs=0 ${corpus})
    else()
        partora_program(${name} TOOL SOURCES ${name}.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay.cpp ${ARGN})
        add_test(NAME ${name} COMMAND ${name} ${corpus})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS fuzz)
    target_link_libraries(${name} PUBLIC base)
    add_dependencies(${name} data)
    add_dependencies(fuzzers ${name})
endfunction()
