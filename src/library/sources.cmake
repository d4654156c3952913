# Core: the library tree, its file formats, texts, positions and merging.
list(APPEND GRIDLET_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lib_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position.cpp
  ${CMAKE_CURRENT_LIST_DIR}/merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sgf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lib_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/to_record.cpp)
# App: the library window.
list(APPEND GRIDLET_APP_SOURCES ${CMAKE_CURRENT_LIST_DIR}/library_window.cpp)
