# Tests of the four cargo-management clients, included at the end of
# src/soap (see src/soap/cargo/files.cmake): paths are relative to this file.
set(cargo_tests ${CMAKE_CURRENT_LIST_DIR})
set(cargo_schema_dir ${SOAP_GENERATED_DIR}/schema)
set(cargo_common ${cargo_tests}/cargounits.cpp ${cargo_tests}/cargounits.h)

xarvo_add_test(NAME soap_cargo_request_test
  SOURCES ${cargo_tests}/cargo_request_schema_test.cpp ${cargo_tests}/cargo_contract_test.cpp ${cargo_common}
          ${cargo_tests}/../requestfiller.cpp ${cargo_tests}/../requestfiller.h
  LIBS soap TIMEOUT 600)

xarvo_add_test(NAME soap_cargo_response_test
  SOURCES ${cargo_tests}/cargo_response_test.cpp ${cargo_common}
  LIBS soap)

xarvo_add_test(NAME soap_cargo_peer_test
  SOURCES ${cargo_tests}/cargo_peer_test.cpp ${cargo_common}
  LIBS soap TIMEOUT 240)
target_compile_definitions(soap_cargo_peer_test PRIVATE
  CARGO_PEER_DIR="${CMAKE_SOURCE_DIR}/tests/soap/peer"
  CARGO_PEER_SCRIPT="${cargo_tests}/peer_server.js")

foreach(t soap_cargo_request_test soap_cargo_response_test soap_cargo_peer_test)
  target_include_directories(${t} PRIVATE ${cargo_tests}/..)
  target_compile_definitions(${t} PRIVATE CARGO_SCHEMA_DIR="${cargo_schema_dir}")
endforeach()

# Both peer tests install the same npm packages on a fresh checkout; running
# after the other one keeps two installs from racing in one folder.
set_tests_properties(soap_cargo_peer_test PROPERTIES DEPENDS soap_peer_test)
