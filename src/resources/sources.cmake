# The program's resource table: strings, menus, the wait dialog and the icons,
# and the version number built from its strings.
list(APPEND GRIDLET_RESOURCE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version.cpp)
