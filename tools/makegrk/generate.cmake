# The image packs drawn for the sample game.
foreach(pack LOADING CURSORS)
  string(TOLOWER ${pack} name)
  sarvek_generate(OUTPUT GRK/${pack}.GRK
    COMMAND $<TARGET_FILE:makegrk> ${PROJECT_SOURCE_DIR}/data/src/grk/${name}.txt ${SARVEK_DATA_DIR}/GRK/${pack}.GRK
    DEPENDS makegrk ${PROJECT_SOURCE_DIR}/data/src/grk/${name}.txt ${PROJECT_SOURCE_DIR}/data/src/grk/${name}.png)
endforeach()
