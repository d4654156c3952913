# Core: the judge, the solver, the composer's check, the VCT search and its
# proof's record writer, the thread half of the background job, and Black's
# forbidden points of the position.
list(APPEND GRIDLET_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/judge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forbidden_points.cpp)
# App: the wait dialog with its poll timer, and the puzzle commands that run
# their searches behind it.
list(APPEND GRIDLET_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/wait_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_commands.cpp)
