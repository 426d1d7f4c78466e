# The shadow models of the sample game (the ants' packs: tools/makemodel).
foreach(shadow OMBRE OMBRE2)
  string(TOLOWER ${shadow} name)
  sarvek_generate(OUTPUT O3D/${shadow}.O3D
    COMMAND $<TARGET_FILE:makemodel> ${PROJECT_SOURCE_DIR}/data/src/models/${name}.txt ${SARVEK_DATA_DIR}/O3D/${shadow}.O3D
    DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/models/${name}.txt)
endforeach()
