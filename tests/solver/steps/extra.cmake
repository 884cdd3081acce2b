# The annealing loop side by side with the loop of before, on generated schools.
if(TARGET test_solver_steps)
  target_link_libraries(test_solver_steps PRIVATE kel_solver_ref kel_synth)
endif()
