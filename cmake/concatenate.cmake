# Writes the files INPUTS, one after the other, to OUTPUT.
# Usage: cmake -DOUTPUT=FILE "-DINPUTS=FIRST;SECOND" -P concatenate.cmake
file(WRITE "${OUTPUT}" "")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" text)
  file(APPEND "${OUTPUT}" "${text}")
endforeach()
