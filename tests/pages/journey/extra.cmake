# The whole journey through the real program, from a new project to the written workbook and
# day sheet (win64 builds only). Until the timetable page is in the tree it ends after the
# import.
set(kel_journey_args)
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/pages/page_sched_win.cpp)
  set(kel_journey_args --no-timetable)
endif()
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND TARGET Kelmora AND TARGET kel_probe)
  add_test(NAME kelmora_journey_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>
                   ${kel_journey_args})
  set_tests_properties(kelmora_journey_e2e PROPERTIES TIMEOUT 600 RESOURCE_LOCK kelmora_main_window)
endif()
