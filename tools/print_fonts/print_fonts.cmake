# The fonts the PDF writer embeds for text the standard Helvetica cannot show:
# which characters each covers and a fingerprint of the file, generated at
# build time from Debian's font packages (fonts-liberation, fonts-noto-core).
# The same files ship with the interface, where the WebAssembly core gets them.
#
# Needs Debian's python3-fonttools (found by font_metrics.cmake).

set(LEDRIMO_LIBERATION_FONT_DIR /usr/share/fonts/truetype/liberation CACHE PATH
    "Folder holding Liberation Sans (Debian fonts-liberation)")
set(LEDRIMO_NOTO_FONT_DIR /usr/share/fonts/truetype/noto CACHE PATH
    "Folder holding Noto Sans Sinhala and Noto Sans Tamil (Debian fonts-noto-core)")

# In the order of the writer's embedded typefaces.
set(LEDRIMO_PRINT_FONT_FILES
    ${LEDRIMO_LIBERATION_FONT_DIR}/LiberationSans-Regular.ttf
    ${LEDRIMO_LIBERATION_FONT_DIR}/LiberationSans-Bold.ttf
    ${LEDRIMO_NOTO_FONT_DIR}/NotoSansSinhala-Regular.ttf
    ${LEDRIMO_NOTO_FONT_DIR}/NotoSansSinhala-Bold.ttf
    ${LEDRIMO_NOTO_FONT_DIR}/NotoSansTamil-Regular.ttf
    ${LEDRIMO_NOTO_FONT_DIR}/NotoSansTamil-Bold.ttf)
foreach(file IN LISTS LEDRIMO_PRINT_FONT_FILES)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "The print font ${file} is missing "
                        "(Debian packages fonts-liberation and fonts-noto-core).")
  endif()
endforeach()

set(LEDRIMO_PRINT_FONTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/generate_print_fonts.py)
set(LEDRIMO_PRINT_FONTS_SOURCE ${CMAKE_BINARY_DIR}/generated/pdf/print_fonts_data.cpp)

add_custom_command(
  OUTPUT ${LEDRIMO_PRINT_FONTS_SOURCE}
  COMMAND ${LEDRIMO_FONT_METRICS_PYTHON} ${LEDRIMO_PRINT_FONTS_SCRIPT}
          ${LEDRIMO_PRINT_FONTS_SOURCE} ${LEDRIMO_PRINT_FONT_FILES}
  DEPENDS ${LEDRIMO_PRINT_FONTS_SCRIPT} ${LEDRIMO_PRINT_FONT_FILES}
  COMMENT "Describing the print fonts' coverage"
  VERBATIM)

# Adds the generated tables to a target; headerDir holds detail/embedded_fonts.hpp.
function(ledrimo_add_print_fonts target headerDir)
  target_sources(${target} PRIVATE ${LEDRIMO_PRINT_FONTS_SOURCE})
  set_source_files_properties(${LEDRIMO_PRINT_FONTS_SOURCE}
    PROPERTIES INCLUDE_DIRECTORIES ${headerDir})
endfunction()
