# The whole journey through the real program, from a new project to the written workbook and
# day sheet (win64 builds only). It needs every page: until the School, load, timetable and
# substitutions pages are in the tree it is not registered.
set(kel_journey_pages page_info_win.cpp page_load_win.cpp page_sched_win.cpp page_subst_win.cpp)
set(kel_journey_ready TRUE)
foreach(f ${kel_journey_pages})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/pages/${f})
    set(kel_journey_ready FALSE)
  endif()
endforeach()
if(kel_journey_ready AND WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND TARGET Kelmora
   AND TARGET kel_probe)
  add_test(NAME kelmora_journey_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>)
  set_tests_properties(kelmora_journey_e2e PROPERTIES TIMEOUT 600 RESOURCE_LOCK kelmora_main_window)
endif()
