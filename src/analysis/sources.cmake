# Core: the engine protocol and session (no I/O) and the position sent.
list(APPEND GRIDLET_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/protocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exact.cpp)
# App: the engine beside the board (its timer, the marks, the commands, the
# settings file) and the analysis window.
list(APPEND GRIDLET_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/analysis_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analysis_window.cpp)
