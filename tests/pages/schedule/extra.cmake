# The timetable page's window tests run the real application; they need a generated school,
# and they show the main window, so never beside the other tests that do.
if(WIN32 AND TARGET test_pages_schedule)
  target_link_libraries(test_pages_schedule PRIVATE kel_synth kel_icon_res)
  set_tests_properties(test_pages_schedule PROPERTIES RESOURCE_LOCK kelmora_main_window)
endif()

# The real Kelmora.exe builds the demo school's timetable from its page.
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND TARGET Kelmora AND TARGET kel_probe)
  add_test(NAME kelmora_schedule_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>)
  set_tests_properties(kelmora_schedule_e2e PROPERTIES TIMEOUT 300 RESOURCE_LOCK kelmora_main_window)
endif()

# The harness's grid commands, natively.
if(NOT WIN32 AND TARGET kmr)
  add_test(NAME kmr_grid COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kmr_grid.sh $<TARGET_FILE:kmr>)
endif()
