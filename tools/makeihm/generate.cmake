# The interface's pictures: makeihm draws each one into the build tree with its
# makegrk description, and makegrk packs it into the data folder.
set(ihm_description ${PROJECT_SOURCE_DIR}/data/src/ihm/pictures.txt)
set(ihm_work ${CMAKE_BINARY_DIR}/ihm_pictures)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ihm_description})
file(STRINGS ${ihm_description} ihm_lines REGEX "^[^# \t]")
set(ihm_drawn "")
set(ihm_packs "")
foreach(line ${ihm_lines})
  string(REGEX REPLACE "[ \t]+.*" "" pack "${line}")
  string(REGEX REPLACE "[/.]" "_" name "${pack}")
  list(APPEND ihm_drawn ${ihm_work}/${name}.png ${ihm_work}/${name}.txt)
  list(APPEND ihm_packs "${pack}")
endforeach()
add_custom_command(OUTPUT ${ihm_drawn}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ihm_work}
  COMMAND $<TARGET_FILE:makeihm> ${ihm_description} ${ihm_work}
  DEPENDS makeihm ${ihm_description}
  VERBATIM)
foreach(pack ${ihm_packs})
  string(REGEX REPLACE "[/.]" "_" name "${pack}")
  sarvek_generate(OUTPUT ${pack}
    COMMAND $<TARGET_FILE:makegrk> ${ihm_work}/${name}.txt ${SARVEK_DATA_DIR}/${pack}
    DEPENDS makegrk ${ihm_work}/${name}.png ${ihm_work}/${name}.txt)
endforeach()
