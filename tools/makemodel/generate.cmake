# The anthills' seven landslides: earth clumps falling and breaking, model and animation.
foreach(n RANGE 1 7)
  sarvek_generate(OUTPUT O3D/AH/Eboul${n}.O3D
    COMMAND $<TARGET_FILE:makemodel> landslide ${n} ${SARVEK_DATA_DIR}/O3D/AH/Eboul${n}.O3D -
    DEPENDS makemodel)
  sarvek_generate(OUTPUT O3D/AH/Eboul${n}.A3D
    COMMAND $<TARGET_FILE:makemodel> landslide ${n} - ${SARVEK_DATA_DIR}/O3D/AH/Eboul${n}.A3D
    DEPENDS makemodel)
endforeach()

# The decorations of the special spots: a low round stone across two cells and a
# larger one across four.
foreach(stone Pt_00 Gb_00)
  string(TOLOWER ${stone} name)
  sarvek_generate(OUTPUT O3D/Divers/${stone}.o3d
    COMMAND $<TARGET_FILE:makemodel> ${PROJECT_SOURCE_DIR}/data/src/models/${name}.txt ${SARVEK_DATA_DIR}/O3D/Divers/${stone}.o3d
    DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/models/${name}.txt)
endforeach()

# The hit impacts: four flashes that face the camera.
foreach(n RANGE 1 4)
  sarvek_generate(OUTPUT O3D/impact/imp${n}.o3d
    COMMAND $<TARGET_FILE:makemodel> impact ${n} ${SARVEK_DATA_DIR}/O3D/impact/imp${n}.o3d
    DEPENDS makemodel)
endforeach()

# The ants' model packs, one per race: worker, soldier and queen, walking, standing,
# dying and striking.
foreach(pack ROUSSES NAINES)
  string(TOLOWER ${pack} name)
  sarvek_generate(OUTPUT mpk/${pack}.MPK
    COMMAND $<TARGET_FILE:makemodel> ants ${PROJECT_SOURCE_DIR}/data/src/mpk/${name}.txt ${SARVEK_DATA_DIR}/mpk/${pack}.MPK
    DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/mpk/${name}.txt)
endforeach()

# The construction sites of the anthills' rooms and corridors, whose walls rise.
foreach(site S1_CONST S2_CONST S3_CONST COU_MONT COU_DESC)
  sarvek_generate(OUTPUT O3D/AH/R/ROUSS/${site}.O3D
    COMMAND $<TARGET_FILE:makemodel> construction ${site} ${SARVEK_DATA_DIR}/O3D/AH/R/ROUSS/${site}.O3D -
    DEPENDS makemodel)
  sarvek_generate(OUTPUT O3D/AH/R/ROUSS/${site}.A3D
    COMMAND $<TARGET_FILE:makemodel> construction ${site} - ${SARVEK_DATA_DIR}/O3D/AH/R/ROUSS/${site}.A3D
    DEPENDS makemodel)
endforeach()
# The river's water tile.
sarvek_generate(OUTPUT O3D/5_5.O3D
  COMMAND $<TARGET_FILE:makemodel> tile ${SARVEK_DATA_DIR}/O3D/5_5.O3D
  DEPENDS makemodel)

# The crossings' tunnel mouths, one for each ground class.
foreach(n RANGE 1 3)
  sarvek_generate(OUTPUT O3D/PASSAGE/${n}TUN1.O3D
    COMMAND $<TARGET_FILE:makemodel> tunnel ${n} ${SARVEK_DATA_DIR}/O3D/PASSAGE/${n}TUN1.O3D
    DEPENDS makemodel)
endforeach()

# The interface's markers: the destination of a move order (model and animation), the
# posts of the ground ring and the branch of the selection lights.
sarvek_generate(OUTPUT O3D/Desti.O3D
  COMMAND $<TARGET_FILE:makemodel> marker desti ${SARVEK_DATA_DIR}/O3D/Desti.O3D -
  DEPENDS makemodel)
sarvek_generate(OUTPUT O3D/Desti.A3D
  COMMAND $<TARGET_FILE:makemodel> marker desti - ${SARVEK_DATA_DIR}/O3D/Desti.A3D
  DEPENDS makemodel)
sarvek_generate(OUTPUT O3D/SELECT.O3D
  COMMAND $<TARGET_FILE:makemodel> marker select ${SARVEK_DATA_DIR}/O3D/SELECT.O3D -
  DEPENDS makemodel)
sarvek_generate(OUTPUT O3D/Branche.O3d
  COMMAND $<TARGET_FILE:makemodel> marker branche ${SARVEK_DATA_DIR}/O3D/Branche.O3d -
  DEPENDS makemodel)
