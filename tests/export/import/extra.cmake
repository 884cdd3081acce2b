# The import through kmr, and the template opened with openpyxl (native only: kmr is a host tool).
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME export_import_readers
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_import.py $<TARGET_FILE:kmr>
                   ${CMAKE_BINARY_DIR}/test-out/export_import ${CMAKE_SOURCE_DIR}/tests/data/import)
  set_tests_properties(export_import_readers PROPERTIES TIMEOUT 120)
endif()
