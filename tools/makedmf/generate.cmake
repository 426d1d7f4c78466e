# The textures of the sample game's models.
sarvek_generate(OUTPUT dmf/worker.dmf
  COMMAND $<TARGET_FILE:makedmf> ${SARVEK_DATA_DIR}/dmf/worker.dmf 16 16 4 90 45 20 60 30 15
  DEPENDS makedmf)
sarvek_generate(OUTPUT dmf/sol.dmf
  COMMAND $<TARGET_FILE:makedmf> ${SARVEK_DATA_DIR}/dmf/sol.dmf 32 32 8 90 140 60 80 125 50
  DEPENDS makedmf)
# The ground of the terrain blocks, the bed of the water and the river's ripples.
sarvek_generate(OUTPUT dmf/terre.dmf
  COMMAND $<TARGET_FILE:makedmf> ground ${SARVEK_DATA_DIR}/dmf/terre.dmf 64 96 130 60 130 120 70
  DEPENDS makedmf)
sarvek_generate(OUTPUT dmf/vase.dmf
  COMMAND $<TARGET_FILE:makedmf> ground ${SARVEK_DATA_DIR}/dmf/vase.dmf 64 110 95 70 150 135 100
  DEPENDS makedmf)
sarvek_generate(OUTPUT dmf/eau.dmf
  COMMAND $<TARGET_FILE:makedmf> river ${SARVEK_DATA_DIR}/dmf/eau.dmf
  DEPENDS makedmf)
