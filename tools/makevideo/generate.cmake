# The videos of the front end: makevideo draws each one's frames into the build tree,
# makewav makes the sound track of the maker's emblem, and makevideo packs them into
# the video files of "bik\". The sample level's video plays before its briefing.
set(video_sound ${CMAKE_BINARY_DIR}/video-sound)
add_custom_command(OUTPUT ${video_sound}/logo.wav
  COMMAND ${CMAKE_COMMAND} -E make_directory ${video_sound}
  COMMAND $<TARGET_FILE:makewav> ${PROJECT_SOURCE_DIR}/data/src/video/tracks.txt ${video_sound}
  DEPENDS makewav ${PROJECT_SOURCE_DIR}/data/src/video/tracks.txt
  VERBATIM)
foreach(entry "logo;dravonel.bik;logo.wav" "addon;intro_addon.bik;-" "credits;Credits.bik;-" "mission;TEST.bik;-")
  list(GET entry 0 scene)
  list(GET entry 1 file)
  list(GET entry 2 track)
  set(work ${CMAKE_BINARY_DIR}/video-frames/${scene})
  add_custom_command(OUTPUT ${work}/video.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
    COMMAND $<TARGET_FILE:makevideo> draw ${scene} ${work}
    DEPENDS makevideo
    VERBATIM)
  if(track STREQUAL "-")
    set(sound -)
    set(sound_file "")
  else()
    set(sound ${video_sound}/${track})
    set(sound_file ${sound})
  endif()
  sarvek_generate(OUTPUT bik/${file}
    COMMAND $<TARGET_FILE:makevideo> pack ${work}/video.txt ${sound} ${SARVEK_DATA_DIR}/bik/${file}
    DEPENDS makevideo ${work}/video.txt ${sound_file})
endforeach()

# The rolling texts' models, their roll and the plates' textures.
foreach(entry "letexte;LETEXTE" "lescredits;LESCREDITS")
  list(GET entry 0 kind)
  list(GET entry 1 name)
  set(textures "")
  foreach(n RANGE 0 23)
    if(n LESS 10)
      set(n 0${n})
    endif()
    list(APPEND textures ${SARVEK_DATA_DIR}/dmf/scroll/${name}${n}.dmf)
  endforeach()
  add_custom_command(OUTPUT ${SARVEK_DATA_DIR}/O3D/${name}.o3d ${SARVEK_DATA_DIR}/O3D/${name}.a3d ${textures}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SARVEK_DATA_DIR}/O3D ${SARVEK_DATA_DIR}/dmf/scroll
    COMMAND $<TARGET_FILE:makemodel> scrolltext ${kind} ${SARVEK_DATA_DIR}/O3D/${name}.o3d
            ${SARVEK_DATA_DIR}/O3D/${name}.a3d ${SARVEK_DATA_DIR}/dmf/scroll
    DEPENDS makemodel
    VERBATIM)
  list(APPEND SARVEK_GENERATED ${SARVEK_DATA_DIR}/O3D/${name}.o3d ${SARVEK_DATA_DIR}/O3D/${name}.a3d ${textures})
endforeach()
