# vp_library(NAME SOURCES... [DEPS libs...]): one static library of the tree, with the repository
# root on its include path so headers are named from the top ("runtime/lang/Object.h").
function(vp_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
endfunction()

# vp_test(NAME SOURCES... DEPS libs... [TIMEOUT seconds] [WHOLE_REPEAT n]): one GoogleTest
# program registered with CTest; each case may take 300 s unless the program asks for more (a
# whole-campaign replay on a loaded two-core machine). Besides one test per case, NAME.whole
# (label "whole") runs every case in one process, shuffled, WHOLE_REPEAT times (2 unless given),
# with a temporary folder of its own so that it can run beside the cases.
function(vp_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT;WHOLE_REPEAT" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT ARG_WHOLE_REPEAT)
        set(ARG_WHOLE_REPEAT 2)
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
        set(whole_tmp ${CMAKE_CURRENT_BINARY_DIR}/${name}.whole.tmp)
        file(MAKE_DIRECTORY ${whole_tmp})
        add_test(NAME ${name}.whole
                 COMMAND ${name} --gtest_shuffle --gtest_repeat=${ARG_WHOLE_REPEAT} --gtest_brief=1)
        math(EXPR whole_timeout "${ARG_TIMEOUT} * ${ARG_WHOLE_REPEAT} * 2")
        set_tests_properties(${name}.whole PROPERTIES LABELS whole TIMEOUT ${whole_timeout}
                                                      ENVIRONMENT "TMPDIR=${whole_tmp}")
    endif()
endfunction()
