# The encyclopedia's page file, scrambled from its articles.
sarvek_generate(OUTPUT ENCYCLO/ENCYCLO.DAT
  COMMAND $<TARGET_FILE:makeencyclo> ${PROJECT_SOURCE_DIR}/data/src/encyclo/articles.txt ${SARVEK_DATA_DIR}/ENCYCLO/ENCYCLO.DAT
  DEPENDS makeencyclo ${PROJECT_SOURCE_DIR}/data/src/encyclo/articles.txt)
