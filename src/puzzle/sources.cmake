# Core: the judge, the worker's VCF search and composer's check, the VCT
# proof's record writer, and the thread half of the background job. The
# searches themselves are the engine's (src/engine/).
list(APPEND GRIDLET_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/judge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vcf_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job.cpp)
# App: the wait dialog with its poll timer, and the puzzle commands that run
# their searches behind it.
list(APPEND GRIDLET_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/wait_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_commands.cpp)
