# The window tests run the real application: they need the pages too.
if(WIN32 AND TARGET test_shell_window)
  target_link_libraries(test_shell_window PRIVATE kel_main kel_icon_res)
endif()

# The product's resources in the built executable (any Windows build).
if(WIN32 AND TARGET Kelmora)
  add_test(NAME kelmora_resources
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/resources.sh $<TARGET_FILE:Kelmora> ${CMAKE_OBJDUMP} ${PROJECT_VERSION})
  # only DLLs that Windows 7 itself has (scripts/test runs it in the 32-bit tree too)
  add_test(NAME kelmora_imports COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/imports.sh $<TARGET_FILE:Kelmora> ${CMAKE_OBJDUMP})
endif()

# kel_probe (beside the real program) and the end-to-end run of Kelmora.exe under wine64,
# with xdotool as the user. Windows builds that can run (win64) only.
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  add_executable(kel_probe ${CMAKE_CURRENT_LIST_DIR}/probe_win.cpp)
  target_compile_options(kel_probe PRIVATE -municode)
  target_link_options(kel_probe PRIVATE -municode)
  target_link_libraries(kel_probe PRIVATE kel_shell kel_kit)
  if(TARGET Kelmora)
    add_test(NAME kelmora_e2e
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>)
    # it types into Wine's desktop: alone, as every end-to-end test (kel_e2e)
    set_tests_properties(kelmora_e2e PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
    # the program alone in an empty folder and a new prefix
    add_test(NAME kelmora_clean_start
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/clean_start.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>)
    set_tests_properties(kelmora_clean_start PROPERTIES TIMEOUT 300 RESOURCE_LOCK kelmora_main_window)
    # both show a window titled Kelmora and drive it; never at the same time
    set_tests_properties(kelmora_e2e test_shell_window PROPERTIES RESOURCE_LOCK kelmora_main_window)
  endif()
endif()
