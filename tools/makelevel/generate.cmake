# The sample level's grid.
sarvek_generate(OUTPUT NIVEAUX/TEST/TEST.NIV
  COMMAND $<TARGET_FILE:makelevel> ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt ${SARVEK_DATA_DIR}/NIVEAUX/TEST/TEST.NIV
  DEPENDS makelevel ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt)
# The outdoor tutorial plays on the sample level's grid.
sarvek_generate(OUTPUT NIVEAUX/TUTO/TUTO.NIV
  COMMAND $<TARGET_FILE:makelevel> ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt ${SARVEK_DATA_DIR}/NIVEAUX/TUTO/TUTO.NIV
  DEPENDS makelevel ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt)
