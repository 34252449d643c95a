# A folder's headers are found through build/headers/<folder>, which holds a link to that folder alone. A target
# sees its own folder's and those of the layers it links, so an include of a layer above does not compile.
function(tervansk_headers target folder)
    set(root ${CMAKE_BINARY_DIR}/headers/${folder})
    if(NOT IS_SYMLINK ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# One static library per layer, made of every source file below its folder.
# New files join by themselves (CONFIGURE_DEPENDS), so parallel work does not collide in CMake lists.
function(tervansk_layer name)
    cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    tervansk_headers(${name} ${name})
    target_compile_options(${name} PRIVATE ${TERVANSK_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# A test program per layer: every .cpp below tests/<folder>.
# SHARDS n splits a long test program into n tests that ctest can run side by side, each a share of its cases.
# ALONE names gtest patterns of cases long enough to hold up a shard: each runs as a test of its own, started first,
# and the shards leave them out.
function(tervansk_tests name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "SHARDS" "ALONE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    tervansk_headers(${name} tests)
    target_compile_options(${name} PRIVATE ${TERVANSK_WARNINGS})
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main)
    set(environment "TERVANSK_CONTENT=${CMAKE_BINARY_DIR}/content;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
    if(NOT arg_SHARDS)
        add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
        return()
    endif()
    foreach(pattern IN LISTS arg_ALONE)
        string(REGEX REPLACE "[^A-Za-z0-9]+" "_" alone_name "${pattern}")
        string(REGEX REPLACE "_$" "" alone_name "${alone_name}")
        add_test(NAME ${name}_${alone_name} COMMAND ${name} --gtest_brief=1 --gtest_filter=${pattern})
        # A pattern that no longer names a case fails rather than passing on nothing.
        set_tests_properties(${name}_${alone_name} PROPERTIES ENVIRONMENT "${environment}" COST 1000
            FAIL_REGULAR_EXPRESSION "PASSED  \\] 0 tests")
    endforeach()
    set(rest "")
    if(arg_ALONE)
        list(JOIN arg_ALONE ":" rest)
        set(rest "--gtest_filter=-${rest}")
    endif()
    math(EXPR last "${arg_SHARDS} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${name}_${shard} COMMAND ${name} --gtest_brief=1 ${rest})
        set_tests_properties(${name}_${shard} PROPERTIES ENVIRONMENT
            "${environment};GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${shard}" COST 100)
    endforeach()
endfunction()
