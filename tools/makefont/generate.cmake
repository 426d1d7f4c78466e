# The 20 glyph sheets, rasterised from the DejaVu fonts of the system (Debian package
# fonts-dejavu-core) as data/src/fnt/fonts.txt lists them, and the sliding titles' mask.
set(SARVEK_DEJAVU_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu TrueType fonts")
set(fonts_description ${PROJECT_SOURCE_DIR}/data/src/fnt/fonts.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fonts_description})
file(STRINGS ${fonts_description} font_lines REGEX "^[^#]")
foreach(line ${font_lines})
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields n)
  if(NOT n EQUAL 6)
    message(FATAL_ERROR "fonts.txt: bad line: ${line}")
  endif()
  list(GET fields 0 pack)
  list(GET fields 1 face)
  list(GET fields 2 size)
  list(GET fields 3 red)
  list(GET fields 4 green)
  list(GET fields 5 blue)
  sarvek_generate(OUTPUT ${pack}
    COMMAND $<TARGET_FILE:makefont> font ${SARVEK_DEJAVU_DIR}/${face} ${size} ${red} ${green} ${blue} ${SARVEK_DATA_DIR}/${pack}
    DEPENDS makefont ${fonts_description})
endforeach()
sarvek_generate(OUTPUT GRK/StatTitleCache.grk
  COMMAND $<TARGET_FILE:makefont> mask 12 22 96 72 40 ${SARVEK_DATA_DIR}/GRK/StatTitleCache.grk
  DEPENDS makefont)
# The font picture of the rolling 3D texts of the introduction and the credits.
sarvek_generate(OUTPUT FNT/font.grk
  COMMAND $<TARGET_FILE:makefont> picture ${SARVEK_DEJAVU_DIR}/DejaVuSans-Bold.ttf 13 250 226 150 ${SARVEK_DATA_DIR}/FNT/font.grk
  DEPENDS makefont)
