# The anthills' seven landslides: earth clumps falling and breaking, model and animation.
foreach(n RANGE 1 7)
  sarvek_generate(OUTPUT O3D/AH/Eboul${n}.O3D
    COMMAND $<TARGET_FILE:makemodel> landslide ${n} ${SARVEK_DATA_DIR}/O3D/AH/Eboul${n}.O3D -
    DEPENDS makemodel)
  sarvek_generate(OUTPUT O3D/AH/Eboul${n}.A3D
    COMMAND $<TARGET_FILE:makemodel> landslide ${n} - ${SARVEK_DATA_DIR}/O3D/AH/Eboul${n}.A3D
    DEPENDS makemodel)
endforeach()
