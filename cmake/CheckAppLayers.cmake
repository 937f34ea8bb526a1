# Fails when a file of the application (SOURCE_DIR/ZeltoApp/<area>/...) includes a header of an area
# above its own, or beside it outside the table below, or lies in an area the table does not place.
#
# The areas, bottom to top, one floor per line: an area includes the areas of the floors below its
# own, and of its own floor only those named after "+". Beside their floor: a drawing is drawn from
# the export's model of the part; the calibration assistant exports its coupon and hands it to the
# slicer, and the profile store names the generator as exported files do.
cmake_policy(VERSION 3.25)

set(floors
  "Core"
  "Controls"
  "Viewport | Export | Drawing +Export | Profiles +Export | Photo"
  "Workspace"
  "Outlines | Settings"
  "Main"
  "Shell")

set(areas)
set(below)
foreach(floor IN LISTS floors)
  string(REPLACE "|" ";" entries "${floor}")
  set(floor_areas)
  foreach(entry IN LISTS entries)
    string(REGEX MATCHALL "[+]?[A-Za-z]+" words "${entry}")
    list(POP_FRONT words area)
    list(TRANSFORM words REPLACE "^[+]" "")
    set(allowed_${area} ${below} ${words})
    list(APPEND floor_areas ${area})
  endforeach()
  list(APPEND areas ${floor_areas})
  list(APPEND below ${floor_areas})
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/ZeltoApp/*.hpp" "${SOURCE_DIR}/ZeltoApp/*.cpp"
     "${SOURCE_DIR}/ZeltoApp/*.hpp.in")
set(refused)
foreach(file IN LISTS files)
  if(NOT file MATCHES "^ZeltoApp/([^/]+)/")
    list(APPEND refused "${file}: outside every area")
    continue()
  endif()
  set(area "${CMAKE_MATCH_1}")
  if(NOT area IN_LIST areas)
    list(APPEND refused "${file}: the area ${area} has no place in the layers")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+[\"<]ZeltoApp/")
  foreach(include IN LISTS includes)
    set(target "")
    if(include MATCHES "ZeltoApp/([^/\">]+)/")
      set(target "${CMAKE_MATCH_1}")
    endif()
    if(NOT target STREQUAL area AND NOT target IN_LIST allowed_${area})
      string(STRIP "${include}" include)
      list(APPEND refused "${file}: ${include}")
    endif()
  endforeach()
endforeach()
if(refused)
  list(JOIN refused "\n  " listed)
  message(FATAL_ERROR "Each area of the application includes only the areas below it, as the table in "
                      "cmake/CheckAppLayers.cmake says; refused:\n  ${listed}")
endif()
