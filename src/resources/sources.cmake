# The program's resource table: strings, menus, the wait dialog and the icons.
list(APPEND GRIDLET_RESOURCE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources.cpp)
