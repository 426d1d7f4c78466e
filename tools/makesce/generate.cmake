# The sample level's scenario script.
sarvek_generate(OUTPUT NIVEAUX/TEST/TEST.SCE
  COMMAND $<TARGET_FILE:makesce> ${PROJECT_SOURCE_DIR}/data/src/sce/test.txt ${SARVEK_DATA_DIR}/NIVEAUX/TEST/TEST.SCE
  DEPENDS makesce ${PROJECT_SOURCE_DIR}/data/src/sce/test.txt)
