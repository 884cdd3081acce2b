# Independent readers over the pages kmr writes (native only: kmr is a host tool).
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME export_html_readers
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_pages.py $<TARGET_FILE:kmr>
                   ${CMAKE_BINARY_DIR}/test-out/export_html ${CMAKE_SOURCE_DIR}/tests/export/xlsx/fixture.kmr)
  set_tests_properties(export_html_readers PROPERTIES TIMEOUT 120)
endif()

# The same pages in a real browser: headless Chromium clicks the tabs, emulates print and prints
# them to PDF. Fails, never skips, when Chromium cannot start.
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME export_html_browser
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/browser_check.py $<TARGET_FILE:kmr>
                   ${CMAKE_BINARY_DIR}/test-out/browser ${CMAKE_SOURCE_DIR}/tests/export/report/school.kmr)
  set_tests_properties(export_html_browser PROPERTIES TIMEOUT 600)
endif()
