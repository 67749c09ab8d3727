# With KELMARITH_UNITY (CI's builds from a cold cache, scripts/setup.sh) a library compiles its sources
# a batch at a time, so the Qt headers are parsed once a batch rather than once a file. Two
# file-local helpers of one name in one library would then clash: the test unity_names
# (tools/check_unity_names.py) fails on such a pair in every build, the developer's too.
option(KELMARITH_UNITY "Compile each library's sources in batches (unity build)" OFF)
function(kelmarith_unity target)
  if(NOT KELMARITH_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# One level of the program as a static library, kelmarith_<name>:
#
#   kelmarith_level(<name>
#     FOLDERS  <folder>...   folders of the level ("." its top) whose .cpp and .h files it builds;
#                            each is on the public include path, since the code includes bare names
#     USES     <level>...    the lower levels this one may use, linked publicly; tools/check_levels.py
#                            reads this list and fails on an include from any other level
#     LIBRARIES <target>...  outside libraries (Qt modules and the like), linked publicly
#     EXCLUDE  <file>...     files of those folders that are built elsewhere
#     SOURCES  <file>...     generated or extra sources)
function(kelmarith_level name)
  cmake_parse_arguments(LEVEL "" "" "FOLDERS;USES;LIBRARIES;EXCLUDE;SOURCES" ${ARGN})
  set(sources "")
  set(includes "")
  foreach(folder ${LEVEL_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.ui)
    list(APPEND sources ${found})
    get_filename_component(absolute ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND includes ${absolute})
  endforeach()
  foreach(excluded ${LEVEL_EXCLUDE})
    get_filename_component(absolute ${excluded} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(REMOVE_ITEM sources ${absolute})
  endforeach()
  add_library(kelmarith_${name} STATIC ${sources} ${LEVEL_SOURCES})
  kelmarith_unity(kelmarith_${name})
  target_include_directories(kelmarith_${name} PUBLIC ${includes})
  # A class built from a form derives from the generated form class, so its header includes the
  # generated one: whoever includes the header needs the folder uic writes to.
  set(forms ${sources})
  list(FILTER forms INCLUDE REGEX "\\.ui$")
  if(forms)
    target_include_directories(kelmarith_${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/kelmarith_${name}_autogen/include)
  endif()
  list(TRANSFORM LEVEL_USES PREPEND kelmarith_ OUTPUT_VARIABLE used_levels)
  target_link_libraries(kelmarith_${name} PUBLIC ${used_levels} ${LEVEL_LIBRARIES})
endfunction()

# The program level: an executable from SOURCES that links the lower levels of USES (held to them by
# tools/check_levels.py as a level's are) and the LIBRARIES.
function(kelmarith_executable name)
  cmake_parse_arguments(PROGRAM "" "" "SOURCES;USES;LIBRARIES" ${ARGN})
  add_executable(${name} ${PROGRAM_SOURCES})
  list(TRANSFORM PROGRAM_USES PREPEND kelmarith_ OUTPUT_VARIABLE used_levels)
  target_link_libraries(${name} PRIVATE ${used_levels} ${PROGRAM_LIBRARIES})
endfunction()
