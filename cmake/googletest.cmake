# GoogleTest for both builds. The native build uses the installed libraries;
# the windows build compiles Debian's googletest sources with the cross
# compiler.
if(HAPTIWING_WINDOWS)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# haptiwing_add_test(name SOURCES ... LIBS ...): one GoogleTest program whose
# cases ctest lists one by one (discovered when the tests run, so that the
# windows build need not start Wine while building).
function(haptiwing_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        TEST_PREFIX "${HAPTIWING_TEST_PREFIX}"
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        PROPERTIES ENVIRONMENT "HAPTIWING_BIN=${CMAKE_BINARY_DIR}/bin")
endfunction()
