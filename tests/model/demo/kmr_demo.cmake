# cmake -DKMR=path/to/kmr -DWORK=folder -P kmr_demo.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(demo "${WORK}/Демо-школа.kmr")

function(run expect_rc)
  execute_process(COMMAND ${KMR} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "kmr ${ARGN}: exit ${rc}, wanted ${expect_rc}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect what got want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${what}:\n got [${got}]\nwant [${want}]")
  endif()
endfunction()

run(0 demo ${demo})
if(NOT EXISTS ${demo})
  message(FATAL_ERROR "kmr demo wrote no file")
endif()

run(0 validate ${demo})
expect("validate" "${out}"
       "1\tКласс 6А: почти нет свободных уроков (29 из 30)\n1\tКласс 6Б: почти нет свободных уроков (29 из 30)\n")

run(0 tariff ${demo})
string(REGEX MATCHALL "[^\n]+" rows "${out}")
list(LENGTH rows n)
expect("tariff rows" "${n}" "23")
list(GET rows 0 first)
list(GET rows -1 last)
expect("first row" "${first}"
       "Белозёрова Алла Тимофеевна\t18\t23\t+5\t3\t6А Рус. яз. 6, 6А Литер. 3, 6Б Рус. яз. 6, 6Б Литер. 3, 8А Рус. яз. 3, 8А Литер. 2")
expect("last row" "${last}"
       "Ярцева Лилия Германовна\t18\t16\t-2\t3\t9Б Рус. яз. 3, 9Б Литер. 3, 10А Рус. яз. 2, 10А Литер. 3, 11А Рус. яз. 2, 11А Литер. 3")

file(WRITE "${WORK}/bad.kmr" "{\"days\": 1.5}")
foreach(cmd validate tariff)
  run(1 ${cmd} "${WORK}/bad.kmr")
  expect("${cmd} of a damaged file" "${err}" "файл повреждён или не является проектом Kelmora\n")
  run(1 ${cmd} "${WORK}/missing.kmr")
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks nb)
  expect("${cmd} of a missing file: stderr lines" "${nb}" "1")
  expect("${cmd} of a missing file: stdout" "${out}" "")
endforeach()
