# xarvo_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [DATABASE] [WIDGETS] [LABELS l ...])
# One GoogleTest executable registered with CTest. Every test runs with the
# offscreen Qt platform. DATABASE marks a suite that needs the private
# PostgreSQL server: it reads XARVO_TEST_DSN and fails (never skips) without it.
# WIDGETS gives the test a main() that creates a QApplication first.
function(xarvo_add_test)
  cmake_parse_arguments(T "DATABASE;WIDGETS" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_WIDGETS)
    target_link_libraries(${T_NAME} PRIVATE xarvo_guimain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    XARVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    XARVO_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "QT_QPA_PLATFORM=offscreen")
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  if(T_TIMEOUT)
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
  endif()
  set(labels ${T_LABELS})
  if(T_DATABASE)
    list(APPEND labels database)
    target_link_libraries(${T_NAME} PRIVATE xarvo_testsupport)
  endif()
  if(labels)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# xarvo_add_bench(NAME name SOURCES a.cpp ... LIBS lib ...)
# A Google Benchmark executable under bench/; built with the rest, never run by CTest.
function(xarvo_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE XARVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
