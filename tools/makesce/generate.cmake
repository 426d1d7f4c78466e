# The sample level's scenario script.
sarvek_generate(OUTPUT NIVEAUX/TEST/TEST.SCE
  COMMAND $<TARGET_FILE:makesce> ${PROJECT_SOURCE_DIR}/data/src/sce/test.txt ${SARVEK_DATA_DIR}/NIVEAUX/TEST/TEST.SCE
  DEPENDS makesce ${PROJECT_SOURCE_DIR}/data/src/sce/test.txt)
# The outdoor tutorial's script.
sarvek_generate(OUTPUT NIVEAUX/TUTO/TUTO.SCE
  COMMAND $<TARGET_FILE:makesce> ${PROJECT_SOURCE_DIR}/data/src/sce/tuto.txt ${SARVEK_DATA_DIR}/NIVEAUX/TUTO/TUTO.SCE
  DEPENDS makesce ${PROJECT_SOURCE_DIR}/data/src/sce/tuto.txt)
