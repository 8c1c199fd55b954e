# Writes the files INPUTS, one after the other, to OUTPUT, each under the name of the folder that
# holds it, such as the package of a notice in /usr/share/doc/PACKAGE/copyright.
# Usage: cmake -DOUTPUT=FILE "-DINPUTS=FIRST;SECOND" -P concatenate.cmake
file(WRITE "${OUTPUT}" "")
foreach(input IN LISTS INPUTS)
  cmake_path(GET input PARENT_PATH folder)
  cmake_path(GET folder FILENAME name)
  file(READ "${input}" text)
  file(APPEND "${OUTPUT}" "${name}\n\n${text}\n")
endforeach()
