# pelmor_core_library(NAME [DEPS...] [SOURCE_DIR dir] [EXCLUDE files...])
# Builds every .cpp below the folder (but the EXCLUDEd ones, named relative
# to it) into the static library pelmor_NAME.
# Headers are included by folder-qualified paths ("fileaccess/dstring.h");
# which folder may include which is checked by the test "layering"
# (cmake/check_layering.cmake).
function(pelmor_core_library name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR" "EXCLUDE" ${ARGN})
  if(NOT ARG_SOURCE_DIR)
    set(ARG_SOURCE_DIR ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${ARG_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${ARG_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(pelmor_${name} STATIC ${sources})
  target_include_directories(pelmor_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(dep IN LISTS ARG_UNPARSED_ARGUMENTS)
    target_link_libraries(pelmor_${name} PUBLIC pelmor_${dep})
  endforeach()
endfunction()

# pelmor_window_library(NAME [DEPS...] [EXCLUDE files...])
# A library of the desktop program: as above, with Qt Widgets and moc.
function(pelmor_window_library name)
  pelmor_core_library(${name} ${ARGN})
  set_target_properties(pelmor_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(pelmor_${name} PUBLIC Qt6::Widgets)
endfunction()
