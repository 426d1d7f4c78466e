# The surface world's terrain and plant packs of the sample game.
sarvek_generate(OUTPUT DTA/OBJECTS.DTA
  COMMAND $<TARGET_FILE:makedta> terrain ${PROJECT_SOURCE_DIR}/data/src/dta/objects.txt ${SARVEK_DATA_DIR}/DTA/OBJECTS.DTA
  DEPENDS makedta ${PROJECT_SOURCE_DIR}/data/src/dta/objects.txt)
sarvek_generate(OUTPUT DTA/PLANTS.DTA
  COMMAND $<TARGET_FILE:makedta> plants ${PROJECT_SOURCE_DIR}/data/src/dta/plants.txt ${SARVEK_DATA_DIR}/DTA/PLANTS.DTA
  DEPENDS makedta ${PROJECT_SOURCE_DIR}/data/src/dta/plants.txt ${PROJECT_SOURCE_DIR}/data/src/models/plant.txt)
# The floors of the anthill rooms of the races that have room types.
foreach(race ROUSSES NAINES)
  sarvek_generate(OUTPUT DTA/ANTHILL_${race}.DTA
    COMMAND $<TARGET_FILE:makedta> anthill ${PROJECT_SOURCE_DIR}/data/INI/${race}_ROOM_TYPES.INI ${SARVEK_DATA_DIR}/DTA/ANTHILL_${race}.DTA
    DEPENDS makedta ${PROJECT_SOURCE_DIR}/data/INI/${race}_ROOM_TYPES.INI)
endforeach()
