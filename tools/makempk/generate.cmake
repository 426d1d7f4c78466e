# The model pack, its textures and the shadow models of the sample game.
sarvek_generate(OUTPUT mpk/ROUSSES.MPK
  COMMAND $<TARGET_FILE:makempk> ${PROJECT_SOURCE_DIR}/data/src/mpk/rousses.txt ${SARVEK_DATA_DIR}/mpk/ROUSSES.MPK
  DEPENDS makempk ${PROJECT_SOURCE_DIR}/data/src/mpk/rousses.txt ${PROJECT_SOURCE_DIR}/data/src/models/worker.txt)
foreach(shadow OMBRE OMBRE2)
  string(TOLOWER ${shadow} name)
  sarvek_generate(OUTPUT O3D/${shadow}.O3D
    COMMAND $<TARGET_FILE:makemodel> ${PROJECT_SOURCE_DIR}/data/src/models/${name}.txt ${SARVEK_DATA_DIR}/O3D/${shadow}.O3D
    DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/models/${name}.txt)
endforeach()
