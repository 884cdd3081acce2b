# The program's own open and save of a generated school, with the real main window.
if(WIN32 AND TARGET test_shell_opensave)
  target_link_libraries(test_shell_opensave PRIVATE kel_main kel_solver kel_synth psapi)
endif()
kel_window_test(test_shell_opensave)
