# The whole journey through the real program, from a new project to the written workbook and
# day sheet. Until the timetable page is in the tree it ends after the import.
set(kel_journey_args)
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/pages/page_sched_win.cpp)
  set(kel_journey_args --no-timetable)
endif()
kel_e2e(kelmora_journey_e2e ${CMAKE_CURRENT_LIST_DIR}/retry.sh ${kel_journey_args})
if(TEST kelmora_journey_e2e)
  set_tests_properties(kelmora_journey_e2e PROPERTIES TIMEOUT 900)
endif()
