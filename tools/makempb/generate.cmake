# The sample portrait, in the scrambled ".MPB" form the game reads first.
sarvek_generate(OUTPUT MPB/Ouvriere.MPB
  COMMAND $<TARGET_FILE:makempb> ${PROJECT_SOURCE_DIR}/data/src/mpb/ouvriere.txt ${SARVEK_DATA_DIR}/MPB/Ouvriere.MPB
  DEPENDS makempb ${PROJECT_SOURCE_DIR}/data/src/mpb/ouvriere.txt)
