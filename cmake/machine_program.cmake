# A program for the machine the tests run on (the scenario runner, the host's request
# tests), from a folder of its own: in a native build, a target of that build; in the
# Windows build, a project of its own (the same folder again) made with the machine's
# compiler.

# At the top of such a folder, after its own cmake_minimum_required and project() when it
# is the project (CMake wants both written in that file): the project's settings. Sets
# DORVIK_SOURCE_DIR to the repo's top folder and `standalone` to whether it is the project.
macro(dorvik_machine_project)
  if(CMAKE_SOURCE_DIR STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    set(CMAKE_CXX_STANDARD 17)
    set(CMAKE_CXX_STANDARD_REQUIRED ON)
    set(DORVIK_SOURCE_DIR "" CACHE PATH "The project's top folder")
    set(standalone ON)
  else()
    set(DORVIK_SOURCE_DIR ${CMAKE_SOURCE_DIR})
    set(standalone OFF)
  endif()
endmacro()

# In the Windows build: the folder made as that project; the program's path into `out`.
function(dorvik_machine_external name out)
  include(ExternalProject)
  ExternalProject_Add(${name}
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/machine
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVIK_SOURCE_DIR=${DORVIK_SOURCE_DIR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  set(${out} ${CMAKE_CURRENT_BINARY_DIR}/machine/${name} PARENT_SCOPE)
endfunction()
