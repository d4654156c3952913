# Core: the engine protocol and session (no I/O) and the position sent.
list(APPEND GRIDLET_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/protocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link.cpp)
