# The Qt 6 backend of the window part (main.cpp is compiled into the
# gridlet executable by the top CMakeLists, not listed here).
list(APPEND GRIDLET_QT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11.cpp
)
