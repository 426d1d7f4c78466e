# The WAV files of WAVES\, of its voices and of the CD's tracks, and the sounds of the
# bank, synthesised from their descriptions; the bank's sounds go to the build tree,
# whence makebank packs them into the bank.
foreach(description waves voices cdaudio bank_waves)
  set(source ${PROJECT_SOURCE_DIR}/data/src/sound/${description}.txt)
  if(description STREQUAL "waves")
    set(folder ${SARVEK_DATA_DIR}/WAVES)
  elseif(description STREQUAL "voices")
    set(folder ${SARVEK_DATA_DIR}/WAVES/VOICES)
  elseif(description STREQUAL "cdaudio")
    set(folder ${SARVEK_DATA_DIR}/CDAUDIO)
  else()
    set(folder ${CMAKE_BINARY_DIR}/sound-bank)
  endif()
  file(STRINGS ${source} lines REGEX "^[^# \t]")
  set(outputs "")
  foreach(line ${lines})
    string(REGEX MATCH "^\"[^\"]+\"|^[^ \t]+" name "${line}")
    string(REPLACE "\"" "" name "${name}")
    list(APPEND outputs ${folder}/${name})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND $<TARGET_FILE:makewav> ${source} ${folder}
    DEPENDS makewav ${source}
    VERBATIM)
  if(NOT description STREQUAL "bank_waves")
    list(APPEND SARVEK_GENERATED ${outputs})
  else()
    set(SARVEK_BANK_WAVES ${outputs})
  endif()
endforeach()
# The sound bank of the sample game, packed by makebank from those sounds.
sarvek_generate(OUTPUT DTA/SOUNDS.DTA
  COMMAND $<TARGET_FILE:makebank> ${PROJECT_SOURCE_DIR}/data/src/sound/bank.txt ${CMAKE_BINARY_DIR}/sound-bank
          ${SARVEK_DATA_DIR}/DTA/SOUNDS.DTA
  DEPENDS makebank ${PROJECT_SOURCE_DIR}/data/src/sound/bank.txt ${SARVEK_BANK_WAVES})
