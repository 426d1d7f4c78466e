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
# dying and striking; and the walking queens of the winged races, each in a pack of
# queens, whose models the engine takes as they are, without an ant's levels of detail.
foreach(pack ROUSSES NAINES ROUGES MOISSONNEUSES REINES_ABEILLES REINES_GUEPES)
  string(TOLOWER ${pack} name)
  sarvek_generate(OUTPUT mpk/${pack}.MPK
    COMMAND $<TARGET_FILE:makemodel> ants ${PROJECT_SOURCE_DIR}/data/src/mpk/${name}.txt ${SARVEK_DATA_DIR}/mpk/${pack}.MPK
    DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/mpk/${name}.txt)
endforeach()

# The home castes of race 0: princess, gourd, gourd nurse and greenfly.
sarvek_generate(OUTPUT mpk/CASTES.MPK
  COMMAND $<TARGET_FILE:makemodel> castes ${PROJECT_SOURCE_DIR}/data/src/mpk/castes.txt ${SARVEK_DATA_DIR}/mpk/CASTES.MPK
  DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/mpk/castes.txt)
# The three stages of a princess turning into a queen, model and animation.
foreach(stage XformA30 XformB18 XformC30)
  sarvek_generate(OUTPUT O3D/AH/Q/cmant/${stage}.o3d
    COMMAND $<TARGET_FILE:makemodel> xform ${stage} ${SARVEK_DATA_DIR}/O3D/AH/Q/cmant/${stage}.o3d -
    DEPENDS makemodel)
  sarvek_generate(OUTPUT O3D/AH/Q/cmant/${stage}.a3d
    COMMAND $<TARGET_FILE:makemodel> xform ${stage} - ${SARVEK_DATA_DIR}/O3D/AH/Q/cmant/${stage}.a3d
    DEPENDS makemodel)
endforeach()
# The wild prey's and predators' model packs (races 8 and 9).
foreach(pack PROIES PREDATEURS)
  string(TOLOWER ${pack} name)
  sarvek_generate(OUTPUT mpk/${pack}.MPK
    COMMAND $<TARGET_FILE:makemodel> ants ${PROJECT_SOURCE_DIR}/data/src/mpk/${name}.txt ${SARVEK_DATA_DIR}/mpk/${pack}.MPK
    DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/mpk/${name}.txt)
endforeach()

# The winged insects' model pack (race 0): walking, standing and flying.
sarvek_generate(OUTPUT mpk/VOLANTS.MPK
  COMMAND $<TARGET_FILE:makemodel> flyers ${PROJECT_SOURCE_DIR}/data/src/mpk/volants.txt ${SARVEK_DATA_DIR}/mpk/VOLANTS.MPK
  DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/mpk/volants.txt)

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
# posts of the ground ring and the branch of the selection lights and of network levels.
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
# The reinforcement branch of network levels plays the same model with its bud's climb.
sarvek_generate(OUTPUT O3D/Branche.A3d
  COMMAND $<TARGET_FILE:makemodel> marker branche - ${SARVEK_DATA_DIR}/O3D/Branche.A3d
  DEPENDS makemodel)

# The anthill seen in its view: the earth it is dug in, its way out, each room code's
# model and the miniatures of the whole-anthill map, in two earths of their own.
sarvek_generate(OUTPUT dmf/ahterre.dmf
  COMMAND $<TARGET_FILE:makedmf> ground ${SARVEK_DATA_DIR}/dmf/ahterre.dmf 64 150 112 76 118 84 56
  DEPENDS makedmf)
sarvek_generate(OUTPUT dmf/ahmur.dmf
  COMMAND $<TARGET_FILE:makedmf> ground ${SARVEK_DATA_DIR}/dmf/ahmur.dmf 32 128 92 62 92 64 42
  DEPENDS makedmf)
sarvek_generate(OUTPUT O3D/AH/IO_SARVE.O3D
  COMMAND $<TARGET_FILE:makemodel> anthill entrance ${SARVEK_DATA_DIR}/O3D/AH/IO_SARVE.O3D
  DEPENDS makemodel)
foreach(race ROUSS NAINE ROUGE MOISS ABEIL GUEPE)
  sarvek_generate(OUTPUT O3D/AH/B/${race}/Ffd_rous.O3D
    COMMAND $<TARGET_FILE:makemodel> anthill shell ${SARVEK_DATA_DIR}/O3D/AH/B/${race}/Ffd_rous.O3D
    DEPENDS makemodel)
  foreach(code OEU1 OEU2 REI1 ECL1 ECL2 SOL1 ENT1 ENT2 MYC1 ELC1 ELP1 ELM1 GOU1 GAR1 COU1)
    sarvek_generate(OUTPUT O3D/AH/R/${race}/${code}.O3D
      COMMAND $<TARGET_FILE:makemodel> anthill ${code} ${SARVEK_DATA_DIR}/O3D/AH/R/${race}/${code}.O3D
      DEPENDS makemodel)
  endforeach()
endforeach()
# What the rooms show on their floors.
foreach(race ROUSS NAINE ROUGE MOISS ABEIL GUEPE)
  sarvek_generate(OUTPUT O3D/AH/R/${race}/CHAMP.O3D
    COMMAND $<TARGET_FILE:makemodel> contents champ ${SARVEK_DATA_DIR}/O3D/AH/R/${race}/CHAMP.O3D DEPENDS makemodel)
  sarvek_generate(OUTPUT O3D/AH/R/${race}/TASCHAMP.O3D
    COMMAND $<TARGET_FILE:makemodel> contents taschamp ${SARVEK_DATA_DIR}/O3D/AH/R/${race}/TASCHAMP.O3D DEPENDS makemodel)
  sarvek_generate(OUTPUT O3D/AH/G/${race}/GOURD.O3D
    COMMAND $<TARGET_FILE:makemodel> contents gourd ${SARVEK_DATA_DIR}/O3D/AH/G/${race}/GOURD.O3D DEPENDS makemodel)
endforeach()
foreach(egg OEUF1 OEUF2)
  string(TOLOWER ${egg} part)
  sarvek_generate(OUTPUT O3D/AH/OEUFS/${egg}.O3D
    COMMAND $<TARGET_FILE:makemodel> contents ${part} ${SARVEK_DATA_DIR}/O3D/AH/OEUFS/${egg}.O3D DEPENDS makemodel)
endforeach()
foreach(mini P_oeu P_rei P_ecl P_ent P_myc P_elc P_elp P_elm P_gou P_gar P_cou)
  sarvek_generate(OUTPUT O3D/AH/MiniR/${mini}.O3D
    COMMAND $<TARGET_FILE:makemodel> anthill ${mini} ${SARVEK_DATA_DIR}/O3D/AH/MiniR/${mini}.O3D
    DEPENDS makemodel)
endforeach()
# The rain's drop and its splash.
sarvek_generate(OUTPUT O3D/GOUTTE.O3D
  COMMAND $<TARGET_FILE:makemodel> weather goutte ${SARVEK_DATA_DIR}/O3D/GOUTTE.O3D
  DEPENDS makemodel)
sarvek_generate(OUTPUT O3D/Pluimp.o3d
  COMMAND $<TARGET_FILE:makemodel> weather pluimp ${SARVEK_DATA_DIR}/O3D/Pluimp.o3d
  DEPENDS makemodel)

# The acid shots, ordinary and big, and the splash where one lands.
foreach(shot TIRACIDE TIRACIDE2 IROU01)
  string(TOLOWER ${shot} name)
  sarvek_generate(OUTPUT O3D/${shot}.O3D
    COMMAND $<TARGET_FILE:makemodel> ${PROJECT_SOURCE_DIR}/data/src/models/${name}.txt ${SARVEK_DATA_DIR}/O3D/${shot}.O3D
    DEPENDS makemodel ${PROJECT_SOURCE_DIR}/data/src/models/${name}.txt)
endforeach()
