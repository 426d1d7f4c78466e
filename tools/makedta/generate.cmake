# The surface world's terrain and plant packs of the sample game.
sarvek_generate(OUTPUT DTA/OBJECTS.DTA
  COMMAND $<TARGET_FILE:makedta> terrain ${PROJECT_SOURCE_DIR}/data/src/dta/objects.txt ${SARVEK_DATA_DIR}/DTA/OBJECTS.DTA
  DEPENDS makedta ${PROJECT_SOURCE_DIR}/data/src/dta/objects.txt)
sarvek_generate(OUTPUT DTA/PLANTS.DTA
  COMMAND $<TARGET_FILE:makedta> plants ${PROJECT_SOURCE_DIR}/data/src/dta/plants.txt ${SARVEK_DATA_DIR}/DTA/PLANTS.DTA
  DEPENDS makedta ${PROJECT_SOURCE_DIR}/data/src/dta/plants.txt ${PROJECT_SOURCE_DIR}/data/src/models/plant.txt)
