# The whole journey through the real program, from a new project to the written workbook and
# day sheet.
kel_e2e(kelmora_journey_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e.sh)
if(TEST kelmora_journey_e2e)
  set_tests_properties(kelmora_journey_e2e PROPERTIES TIMEOUT 600)
endif()
