# Helpers shared by every folder's build. Sources are gathered by folder so that
# adding a file never means editing a list somebody else is also editing.
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

# Each folder's sources are compiled as one unit (or in batches of SARVEK_UNITY_BATCH
# files, one unit a batch): the headers are read once a unit instead of once a file,
# which halves the build, and every unit fewer saves about five seconds of a clean
# build (twice: the fuzz build compiles the game too). A unit never mixes folders, and
# no two files of a folder may define the same internal name, which the whole-folder
# unit checks at every build. For quicker rebuilds after editing one file, configure
# a build of your own with SARVEK_UNITY_BATCH=12.
option(SARVEK_UNITY "Compile each folder's sources in batches" ON)
set(SARVEK_UNITY_BATCH 0 CACHE STRING "Sources of one folder compiled as one unit (0: the whole folder)")

# sarvek_library(<name> DIRS <dir>... [EXCLUDE <file>...])
function(sarvek_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  set(ARG_EXCLUDE_PATHS)
  foreach(ex ${ARG_EXCLUDE})
    list(APPEND ARG_EXCLUDE_PATHS ${PROJECT_SOURCE_DIR}/${ex})
  endforeach()
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    if(ARG_EXCLUDE_PATHS)
      list(REMOVE_ITEM found ${ARG_EXCLUDE_PATHS})
    endif()
    list(SORT found)
    set(index 0)
    foreach(source ${found})
      if(SARVEK_UNITY_BATCH GREATER 0)
        math(EXPR batch "${index} / ${SARVEK_UNITY_BATCH}")
      else()
        set(batch 0)
      endif()
      string(REPLACE "/" "_" group "${dir}_${batch}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
      math(EXPR index "${index} + 1")
    endforeach()
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  if(SARVEK_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
