# Every export of kmr over stored texts of 999, 1,000 and 1,001 characters, read back by
# independent readers (native only: kmr is a host tool).
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME export_long_readers
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_long.py $<TARGET_FILE:kmr>
                   ${CMAKE_BINARY_DIR}/test-out/export_long ${CMAKE_SOURCE_DIR}/tests/export/report/school.kmr)
  set_tests_properties(export_long_readers PROPERTIES TIMEOUT 120)
endif()
