# App: pictures of the board (SVG, PNG, PDF) and puzzle sheets.
list(APPEND GRIDLET_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sheet.cpp)
