# The resource catalogue, the five fall paths, the sample level's zones and the
# resources' models.
sarvek_generate(OUTPUT INI/RESOURCES.BIN
  COMMAND $<TARGET_FILE:makeres> resources ${PROJECT_SOURCE_DIR}/data/src/resources/resources.txt ${SARVEK_DATA_DIR}/INI/RESOURCES.BIN
  DEPENDS makeres ${PROJECT_SOURCE_DIR}/data/src/resources/resources.txt)
foreach(n RANGE 1 5)
  sarvek_generate(OUTPUT HLX/HELIX${n}.HLX
    COMMAND $<TARGET_FILE:makeres> helix ${PROJECT_SOURCE_DIR}/data/src/resources/helix${n}.txt ${SARVEK_DATA_DIR}/HLX/HELIX${n}.HLX
    DEPENDS makeres ${PROJECT_SOURCE_DIR}/data/src/resources/helix${n}.txt)
endforeach()
sarvek_generate(OUTPUT NIVEAUX/TEST/ZONES.FRS
  COMMAND $<TARGET_FILE:makeres> zones ${PROJECT_SOURCE_DIR}/data/src/resources/zones.txt ${SARVEK_DATA_DIR}/NIVEAUX/TEST/ZONES.FRS
  DEPENDS makeres ${PROJECT_SOURCE_DIR}/data/src/resources/zones.txt)
# The outdoor tutorial and the skirmish maps have the sample level's zones.
foreach(level TUTO SKIRMISH/DUEL SKIRMISH/TRIO)
  sarvek_generate(OUTPUT NIVEAUX/${level}/ZONES.FRS
    COMMAND $<TARGET_FILE:makeres> zones ${PROJECT_SOURCE_DIR}/data/src/resources/zones.txt ${SARVEK_DATA_DIR}/NIVEAUX/${level}/ZONES.FRS
    DEPENDS makeres ${PROJECT_SOURCE_DIR}/data/src/resources/zones.txt)
endforeach()
foreach(model GRAINE BAIE BAIE1 BAIE2 BAIE3 FEUILLE FRUIT CHAMPI VIANDE BRINDILLE CAILLOU ECORCE)
  string(TOLOWER ${model} name)
  sarvek_generate(OUTPUT O3D/RES/${model}.O3D
    COMMAND $<TARGET_FILE:makemodel> ${PROJECT_SOURCE_DIR}/data/src/models/res_${name}.txt ${SARVEK_DATA_DIR}/O3D/RES/${model}.O3D
    DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/models/res_${name}.txt)
endforeach()
