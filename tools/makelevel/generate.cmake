# The sample level's grid.
sarvek_generate(OUTPUT NIVEAUX/TEST/TEST.NIV
  COMMAND $<TARGET_FILE:makelevel> ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt ${SARVEK_DATA_DIR}/NIVEAUX/TEST/TEST.NIV
  DEPENDS makelevel ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt)
# The outdoor tutorial plays on the sample level's grid.
sarvek_generate(OUTPUT NIVEAUX/TUTO/TUTO.NIV
  COMMAND $<TARGET_FILE:makelevel> ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt ${SARVEK_DATA_DIR}/NIVEAUX/TUTO/TUTO.NIV
  DEPENDS makelevel ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt)
# The skirmish maps play on the sample level's grid too; the map for three camps has a
# second site for the computer players' race.
sarvek_generate(OUTPUT NIVEAUX/SKIRMISH/DUEL/DUEL.NIV
  COMMAND $<TARGET_FILE:makelevel> ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt ${SARVEK_DATA_DIR}/NIVEAUX/SKIRMISH/DUEL/DUEL.NIV
  DEPENDS makelevel ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt)
sarvek_generate(OUTPUT NIVEAUX/SKIRMISH/TRIO/TRIO.NIV
  COMMAND $<TARGET_FILE:makelevel> ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt
          ${PROJECT_SOURCE_DIR}/data/src/niveaux/trio.txt ${SARVEK_DATA_DIR}/NIVEAUX/SKIRMISH/TRIO/TRIO.NIV
  DEPENDS makelevel ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt ${PROJECT_SOURCE_DIR}/data/src/niveaux/trio.txt)
# The network sample level: the sample level's map with its network lists.
sarvek_generate(OUTPUT NIVEAUX/MP/TEST/TEST.NIV
  COMMAND $<TARGET_FILE:makelevel> ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt
          ${PROJECT_SOURCE_DIR}/data/src/niveaux/mp_test.txt ${PROJECT_SOURCE_DIR}/data/src/niveaux/mp_test_modules.txt ${SARVEK_DATA_DIR}/NIVEAUX/MP/TEST/TEST.NIV
  DEPENDS makelevel ${PROJECT_SOURCE_DIR}/data/src/niveaux/test.txt ${PROJECT_SOURCE_DIR}/data/src/niveaux/mp_test.txt
          ${PROJECT_SOURCE_DIR}/data/src/niveaux/mp_test_modules.txt)
