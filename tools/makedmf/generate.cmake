# The textures of the sample game's models.
sarvek_generate(OUTPUT dmf/worker.dmf
  COMMAND $<TARGET_FILE:makedmf> ${SARVEK_DATA_DIR}/dmf/worker.dmf 16 16 4 90 45 20 60 30 15
  DEPENDS makedmf)
sarvek_generate(OUTPUT dmf/sol.dmf
  COMMAND $<TARGET_FILE:makedmf> ${SARVEK_DATA_DIR}/dmf/sol.dmf 32 32 8 90 140 60 80 125 50
  DEPENDS makedmf)
