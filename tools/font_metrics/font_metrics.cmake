# The PDF writer's font metrics, generated at build time from Adobe's AFM
# files by a Python script. The core is also built to WebAssembly, so the
# generator cannot be a program compiled in the same tree.
#
# Needs Debian's python3, python3-fonttools (the Adobe Glyph List) and
# ruby-prawn (which ships the AFM files with Adobe's MustRead.html).

set(LEDRIMO_AFM_DIR /usr/share/ruby-prawn/fonts CACHE PATH
    "Folder holding Adobe's Core 14 AFM files and their MustRead.html")

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# A private interpreter earlier on PATH (pyenv, a virtual environment) may not
# see Debian's fontTools; the system interpreter does.
if(NOT LEDRIMO_FONT_METRICS_PYTHON)
  foreach(candidate IN ITEMS ${Python3_EXECUTABLE} /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import fontTools.agl"
                    RESULT_VARIABLE import_result OUTPUT_QUIET ERROR_QUIET)
    if(import_result EQUAL 0)
      set(LEDRIMO_FONT_METRICS_PYTHON ${candidate} CACHE FILEPATH
          "Python 3 interpreter with fontTools, for the font metrics generator")
      break()
    endif()
  endforeach()
  if(NOT LEDRIMO_FONT_METRICS_PYTHON)
    message(FATAL_ERROR "The font metrics generator needs Python 3 with fontTools "
                        "(Debian package python3-fonttools).")
  endif()
endif()

set(LEDRIMO_FONT_METRICS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/generate_font_metrics.py)
set(LEDRIMO_FONT_METRICS_SOURCE ${CMAKE_BINARY_DIR}/generated/pdf/font_metrics_data.cpp)
set(LEDRIMO_FONT_METRICS_INPUTS
    ${LEDRIMO_AFM_DIR}/Helvetica.afm
    ${LEDRIMO_AFM_DIR}/Helvetica-Bold.afm
    ${LEDRIMO_AFM_DIR}/Courier-Bold.afm
    ${LEDRIMO_AFM_DIR}/MustRead.html)

add_custom_command(
  OUTPUT ${LEDRIMO_FONT_METRICS_SOURCE}
  COMMAND ${LEDRIMO_FONT_METRICS_PYTHON} ${LEDRIMO_FONT_METRICS_SCRIPT}
          ${LEDRIMO_AFM_DIR} ${LEDRIMO_FONT_METRICS_SOURCE}
  DEPENDS ${LEDRIMO_FONT_METRICS_SCRIPT} ${LEDRIMO_FONT_METRICS_INPUTS}
  COMMENT "Generating PDF font metrics from Adobe's AFM files"
  VERBATIM)

# Adds the generated tables to a target; headerDir is the folder that holds
# detail/font_metrics.hpp, which the tables include.
function(ledrimo_add_font_metrics target headerDir)
  target_sources(${target} PRIVATE ${LEDRIMO_FONT_METRICS_SOURCE})
  set_source_files_properties(${LEDRIMO_FONT_METRICS_SOURCE}
    PROPERTIES INCLUDE_DIRECTORIES ${headerDir})
endfunction()
