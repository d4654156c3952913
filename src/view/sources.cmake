# App: board geometry, back buffer, font and the painting of the board.
list(APPEND GRIDLET_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint.cpp)
