# Warnings as errors on the project's own code only; third-party headers come in as SYSTEM.
# GCC 12 at -O3 reports overlapping copies inside std::string's own inlined code (GCC bug 105329,
# mended in GCC 13): there it stays a warning rather than stopping the build.
function(zelto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()

# The targets allowed to see the mesh library's dependencies, and the GUI's. Every other target
# compiles against the fence headers, which stop any CGAL header at its first line.
set(ZELTO_MESH_TARGETS ZeltoMeshLibrary)
# The GUI modules; their test programs, benchmarks and the zelto program are GUI targets too.
set(ZELTO_GUI_MODULES ZeltoDesignSystem ZeltoApp)

# AddressSanitizer and UndefinedBehaviorSanitizer everywhere but in the mesh library, which is
# built optimised instead: instrumented, CGAL's templates take several times longer to compile
# and its exact arithmetic runs ten to eighty times slower, which no test run on two cores can
# afford. Everything above the adapter, and every test, still runs under both. Test code runs
# unoptimised: it needs no speed, and that halves its compile time.
function(zelto_sanitize target)
  if(NOT ZELTO_SANITIZE)
    return()
  endif()
  if(target IN_LIST ZELTO_MESH_TARGETS)
    target_compile_options(${target} PRIVATE -O2)
  else()
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                             -fno-omit-frame-pointer)
  endif()
endfunction()

# Marks a target as part of the GUI: it may link Qt, and Qt's code generators (moc for QObject
# classes, rcc for resource bundles) run for it. No module of ours generates headers, so moc need
# not wait until every library the target links is built (CMake's default): the application's files
# then compile beside the mesh library's instead of after it.
function(zelto_gui target)
  set_target_properties(${target} PROPERTIES ZELTO_GUI TRUE AUTOMOC ON AUTORCC ON AUTOGEN_ORIGIN_DEPENDS OFF)
endfunction()

function(zelto_fence target)
  if(NOT target IN_LIST ZELTO_MESH_TARGETS)
    target_include_directories(${target} BEFORE PRIVATE "${PROJECT_SOURCE_DIR}/cmake/fences")
  endif()
endfunction()

# One static library per module folder under src/:
#   zelto_add_module(NAME [PUBLIC own modules...] [PRIVATE libraries...])
# Own modules go PUBLIC, third-party libraries PRIVATE unless a public header needs them. Sources
# are collected from the folder (EXCLUDE drops subfolders built as modules of their own), so a new
# file needs no edit here.
function(zelto_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  foreach(folder ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  if(name IN_LIST ZELTO_GUI_MODULES)
    zelto_gui(${name})
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  zelto_warnings(${name})
  zelto_fence(${name})
  zelto_sanitize(${name})
endfunction()

# One test program per module, from every .cpp under tests/<folder>/ (EXCLUDE as above).
#   zelto_add_module_tests(MODULE [FOLDER folder] [NAME program] [OFFSCREEN | DISPLAY] [EXCLUDE subfolders or files...]
#                          [LIBRARIES ...] [LABELS ...])
# Qt programs run on Qt's offscreen platform (OFFSCREEN: widgets without any display), or in a
# real X server that each shard starts for itself (DISPLAY: OpenGL and whole windows).
function(zelto_add_module_tests module)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OFFSCREEN;DISPLAY" "FOLDER;NAME" "EXCLUDE;LIBRARIES;LABELS")
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${module})
  endif()
  set(root "${CMAKE_CURRENT_SOURCE_DIR}/${arg_FOLDER}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/*.cpp")
  foreach(folder ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${root}/${folder}(/|$)")
  endforeach()
  if(NOT sources)
    return()
  endif()
  if(NOT arg_NAME)
    set(arg_NAME ${module}Tests)
  endif()
  set(program ${arg_NAME})
  add_executable(${program} ${sources})
  if(module IN_LIST ZELTO_GUI_MODULES)
    zelto_gui(${program})
  endif()
  target_link_libraries(${program} PRIVATE ${module} ${arg_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${program} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  zelto_warnings(${program})
  zelto_fence(${program})
  zelto_sanitize(${program})
  # ctest starts the program once per test. As a position-independent executable, the dynamic
  # loader would first apply millions of relocations (the sanitizers' metadata) at every start.
  target_link_options(${program} PRIVATE -no-pie)
  if(ZELTO_SANITIZE)
    target_compile_options(${program} PRIVATE -O0)
    target_compile_definitions(${program} PRIVATE ZELTO_SANITIZED)
  endif()
  set(platform)
  if(arg_OFFSCREEN)
    set(platform OFFSCREEN)
  elseif(arg_DISPLAY)
    set(platform DISPLAY)
  endif()
  list(LENGTH sources files)
  zelto_add_test_shards(${program} FILES ${files} ${platform} LABELS ${arg_LABELS})
endfunction()

# Registers a test program with ctest as shards, each running every n-th test in one process
# (Google Test's sharding): starting a sanitized program and checking it for leaks at exit costs
# about half a second, which two thousand one-test processes would pay on every run. About one
# shard per three source files keeps the shards short enough to balance across cores. One test
# alone: the program with --gtest_filter.
# OFFSCREEN runs Qt on its offscreen platform; DISPLAY runs each shard in an X server of its own
# (label display).
#   zelto_add_test_shards(target FILES count [OFFSCREEN | DISPLAY] [LABELS labels...])
function(zelto_add_test_shards target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OFFSCREEN;DISPLAY" "FILES" "LABELS")
  math(EXPR count "(${arg_FILES} + 2) / 3")
  math(EXPR last "${count} - 1")
  set(environment "LC_ALL=C.UTF-8;TZ=UTC;GTEST_TOTAL_SHARDS=${count}")
  set(launcher)
  set(labels ${arg_LABELS})
  if(arg_OFFSCREEN)
    list(APPEND environment "QT_QPA_PLATFORM=offscreen")
  elseif(arg_DISPLAY)
    set(launcher xvfb-run -a -s "-screen 0 1600x1200x24")
    # A session bus that is not there: without one, Qt's accessibility bridge has libdbus start a
    # bus by forking, and a fork of a many-threaded sanitized program can hang before it runs the
    # bus (a shard once waited until its timeout). Tests that need a bus start their own.
    list(APPEND environment "QT_QPA_PLATFORM=xcb" "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zelto-no-session-bus")
    list(APPEND labels display)
  endif()
  foreach(index RANGE ${last})
    add_test(NAME ${target}.${index} COMMAND ${launcher} $<TARGET_FILE:${target}> --gtest_brief=1)
    set_tests_properties(${target}.${index} PROPERTIES
      ENVIRONMENT "${environment};GTEST_SHARD_INDEX=${index}"
      LABELS "${labels}")
  endforeach()
endfunction()

# The link fences: refuses, at configure time, CGAL or Clipper linked by any target but the mesh
# library, and Qt linked outside the application and its design system.
function(zelto_check_link_fences)
  set(targets)
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(own DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${own})
    list(APPEND folders ${children})
  endwhile()
  foreach(target ${targets})
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(library ${links} ${interface})
      if(library MATCHES "CGAL|POLYCLIPPING|polyclipping|gmp|mpfr" AND NOT target IN_LIST ZELTO_MESH_TARGETS)
        message(FATAL_ERROR "${target} links ${library}: only ${ZELTO_MESH_TARGETS} may link the mesh "
                            "library's dependencies; add a zb_* function to the adapter instead.")
      endif()
      get_target_property(gui ${target} ZELTO_GUI)
      if(library MATCHES "^Qt[0-9]*::" AND NOT gui)
        message(FATAL_ERROR "${target} links ${library}: only ${ZELTO_GUI_MODULES}, their tests and "
                            "benchmarks and the zelto program may link Qt.")
      endif()
    endforeach()
  endforeach()
endfunction()
