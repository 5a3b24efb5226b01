# pelmor_core_library(NAME [DEPS...] [SOURCE_DIR dir])
# Builds every .cpp below the folder into the static library pelmor_NAME.
# Headers are included by folder-qualified paths ("fileaccess/dstring.h").
function(pelmor_core_library name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR" "" ${ARGN})
  if(NOT ARG_SOURCE_DIR)
    set(ARG_SOURCE_DIR ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${ARG_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(pelmor_${name} STATIC ${sources})
  target_include_directories(pelmor_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(dep IN LISTS ARG_UNPARSED_ARGUMENTS)
    target_link_libraries(pelmor_${name} PUBLIC pelmor_${dep})
  endforeach()
endfunction()
