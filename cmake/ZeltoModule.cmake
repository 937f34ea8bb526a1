# Warnings as errors on the project's own code only; third-party headers come in as SYSTEM.
function(zelto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# One static library per module folder under src/, linking the modules named after it. Sources
# are collected from the folder, so a new file needs no edit here. A module without sources yet
# is an interface target.
function(zelto_add_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARGN})
    zelto_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One test program per module, from every .cpp under tests/<module>/.
function(zelto_add_module_tests module)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${module}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${module}Tests ${sources})
  target_link_libraries(${module}Tests PRIVATE ${module} ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${module}Tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  zelto_warnings(${module}Tests)
  gtest_discover_tests(${module}Tests DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8;TZ=UTC")
endfunction()
