sarvek_generate(OUTPUT sarvek.bmp COMMAND $<TARGET_FILE:makesplash> ${SARVEK_DATA_DIR}/sarvek.bmp DEPENDS makesplash)
