# vp_library(NAME SOURCES... [DEPS libs...]): one static library of the tree. Headers are named
# from the top ("runtime/lang/Object.h"); the include root that resolves them is the library's
# layer's (cmake/Layers.cmake), given to every target once the whole tree is added.
function(vp_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    if(ARG_DEPS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
endfunction()

# vp_test(NAME SOURCES... DEPS libs... [TIMEOUT seconds]): one GoogleTest program registered with
# CTest; each case may take 300 s unless the program asks for more (a whole-campaign replay on a
# loaded two-core machine).
function(vp_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    if(CMAKE_CROSSCOMPILING)
        # Listing the cases would start the emulator once per program at build time: run each
        # program as one test instead.
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
endfunction()
