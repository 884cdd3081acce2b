# The report's workbooks and pages opened with independent readers (openpyxl, zipfile, xmllint).
set(kel_report_dir ${CMAKE_SOURCE_DIR}/tests/export/report)
if(TARGET test_export_report)
  add_test(NAME export_report_readers
           COMMAND /usr/bin/python3 ${kel_report_dir}/check_report.py ${CMAKE_BINARY_DIR}/report-files
                   --run ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:test_export_report>
                   --gtest_filter=ReportFiles.WriteForReaders)
  set_tests_properties(export_report_readers PROPERTIES TIMEOUT 300)
endif()
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME export_report_kmr_readers
           COMMAND /usr/bin/python3 ${kel_report_dir}/check_report.py ${CMAKE_BINARY_DIR}/report-kmr
                   --kmr $<TARGET_FILE:kmr> ${kel_report_dir}/school.kmr)
endif()
