# Independent readers over the pages kmr writes (native only: kmr is a host tool).
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME export_html_readers
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_pages.py $<TARGET_FILE:kmr>
                   ${CMAKE_BINARY_DIR}/test-out/export_html ${CMAKE_SOURCE_DIR}/tests/export/xlsx/fixture.kmr ${PROJECT_VERSION})
  set_tests_properties(export_html_readers PROPERTIES TIMEOUT 120)
endif()
