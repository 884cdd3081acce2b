# The home page's Windows tests run the real application with its pages; the 44-class school
# of the timing comes from the generator. The e2e: the real program starts on the home page,
# loads the demo, and a setting reaches the file.
kel_window_test(test_pages_home kel_synth)
kel_e2e(kelmora_home_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e.sh)
