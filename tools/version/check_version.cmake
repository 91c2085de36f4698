# Fails unless every place outside CMake that states the program's version
# states project()'s. Run as: cmake -DVERSION=x.y.z -DROOT=<repo> -P check_version.cmake
if(NOT VERSION OR NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DVERSION=x.y.z -DROOT=<repo> -P check_version.cmake")
endif()

set(mismatches "")
macro(expect where found)
  if(NOT "${found}" STREQUAL "${VERSION}")
    string(APPEND mismatches "\n  ${where} says '${found}'")
  endif()
endmacro()

file(READ ${ROOT}/ui/package.json package)
string(JSON found GET "${package}" version)
expect("ui/package.json" "${found}")

file(READ ${ROOT}/ui/package-lock.json lock)
string(JSON found GET "${lock}" version)
expect("ui/package-lock.json" "${found}")
string(JSON found GET "${lock}" packages "" version)
expect("ui/package-lock.json (packages[\"\"])" "${found}")

# The overview page is static, copied into the interface as it is.
file(READ ${ROOT}/assets/cheque-system-overview.html page)
string(REGEX MATCH "<footer>Ledrimo ([^<]*)</footer>" footer "${page}")
expect("assets/cheque-system-overview.html" "${CMAKE_MATCH_1}")

if(mismatches)
  message(FATAL_ERROR "The program's version is ${VERSION} (project() in CMakeLists.txt), but:${mismatches}")
endif()
message(STATUS "Every stated version is ${VERSION}")
