# Independent readers over the workbooks kmr writes (native only: kmr is a host tool).
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME export_xlsx_readers
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_workbooks.py $<TARGET_FILE:kmr>
                   ${CMAKE_BINARY_DIR}/test-out/export_xlsx ${CMAKE_CURRENT_LIST_DIR}/fixture.kmr)
  set_tests_properties(export_xlsx_readers PROPERTIES TIMEOUT 120)
endif()
