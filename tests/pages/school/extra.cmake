# The refresh figure needs a generated school.
kel_window_test(test_pages_school kel_synth)
# The real Kelmora.exe, typed into with xdotool.
kel_e2e(school_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e.sh)
