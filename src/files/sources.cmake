# Core: the formats, the reader dispatch and whole-file loading and saving.
list(APPEND GRIDLET_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/formats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/general_sgf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loading.cpp)
# App: the open and save dialogs and the default file name.
list(APPEND GRIDLET_APP_SOURCES ${CMAKE_CURRENT_LIST_DIR}/access.cpp)
