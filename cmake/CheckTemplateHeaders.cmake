# Fails when a file under SOURCE_DIR outside the template folders includes a template's header:
# front ends find templates through the registry and never name a template type. Two templates
# offer services of their own to the application: the calibration coupon's measures and
# compensation rule, and the spiral portrait's framing of its photograph.
set(families "Shapes|Storage|Fixings|Mechanisms|Bricks|Home")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp")
set(strays)
foreach(file IN LISTS files)
  if(file MATCHES "^ZeltoTemplates/(${families})/" OR file STREQUAL "ZeltoTemplates/Catalogue/TemplateRegistry.cpp")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "#include \"ZeltoTemplates/(${families})/")
  list(FILTER includes EXCLUDE REGEX "ZeltoTemplates/Home/(CalibrationCoupon|SpiralPortrait)\\.hpp")
  if(includes)
    list(APPEND strays "${file}")
  endif()
endforeach()
if(strays)
  list(JOIN strays "\n  " listed)
  message(FATAL_ERROR "Only the registry includes template headers; these files do too:\n  ${listed}")
endif()
