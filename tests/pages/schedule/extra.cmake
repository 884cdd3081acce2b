# The timetable page's window tests need a generated school.
kel_window_test(test_pages_schedule kel_synth)
# The real Kelmora.exe builds the demo school's timetable from its page.
kel_e2e(kelmora_schedule_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e.sh)

# The harness's grid commands, natively.
if(NOT WIN32 AND TARGET kmr)
  add_test(NAME kmr_grid COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kmr_grid.sh $<TARGET_FILE:kmr>)
endif()
