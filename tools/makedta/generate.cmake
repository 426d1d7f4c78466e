# The surface world's terrain and plant packs of the sample game.
sarvek_generate(OUTPUT DTA/OBJECTS.DTA
  COMMAND $<TARGET_FILE:makedta> terrain ${PROJECT_SOURCE_DIR}/data/src/dta/objects.txt ${SARVEK_DATA_DIR}/DTA/OBJECTS.DTA
  DEPENDS makedta ${PROJECT_SOURCE_DIR}/data/src/dta/objects.txt)
sarvek_generate(OUTPUT DTA/PLANTS.DTA
  COMMAND $<TARGET_FILE:makedta> plants ${PROJECT_SOURCE_DIR}/data/src/dta/plants.txt ${SARVEK_DATA_DIR}/DTA/PLANTS.DTA
  DEPENDS makedta ${PROJECT_SOURCE_DIR}/data/src/dta/plants.txt ${PROJECT_SOURCE_DIR}/data/src/models/plant.txt)
# The floors of the anthill rooms of the races that have room types. The red and the
# harvester ants dig the rooms of the black ants: their room types are a copy of those.
foreach(race ROUGES MOISSONNEUSES ABEILLES GUEPES)
  sarvek_generate(OUTPUT INI/${race}_ROOM_TYPES.INI
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/INI/NAINES_ROOM_TYPES.INI ${SARVEK_DATA_DIR}/INI/${race}_ROOM_TYPES.INI
    DEPENDS ${PROJECT_SOURCE_DIR}/data/INI/NAINES_ROOM_TYPES.INI)
endforeach()
foreach(race ROUSSES NAINES ROUGES MOISSONNEUSES ABEILLES GUEPES)
  set(types ${PROJECT_SOURCE_DIR}/data/INI/${race}_ROOM_TYPES.INI)
  if(NOT EXISTS ${types})
    set(types ${PROJECT_SOURCE_DIR}/data/INI/NAINES_ROOM_TYPES.INI)
  endif()
  sarvek_generate(OUTPUT DTA/ANTHILL_${race}.DTA
    COMMAND $<TARGET_FILE:makedta> anthill ${types} ${SARVEK_DATA_DIR}/DTA/ANTHILL_${race}.DTA
    DEPENDS makedta ${types})
endforeach()
