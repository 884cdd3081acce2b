kel_window_test(test_pages_load)
# A table imported through the page's menu in the real Kelmora.exe.
kel_e2e(kelmora_load_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e.sh ${CMAKE_SOURCE_DIR}/tests/data/import/load_libreoffice.csv)

# kel_probe loadmode measures the page's mode bar.
if(TARGET kel_probe)
  target_link_libraries(kel_probe PRIVATE kel_pages)
endif()
