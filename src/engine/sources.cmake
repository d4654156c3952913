# The engine (its own library, gridlet_engine): the rules on a board, the VCF
# search, the composer's check, the 三追い search in a file per role (the
# search, the proof, the partner's and the judge's answers), the window
# table both searches share, hashing and
# Black's forbidden points. It includes nothing from the platform, the
# shell, the view or the record.
list(APPEND GRIDLET_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/judge_step.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vcf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct_proof.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct_partner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vct_judge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forbidden_points.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zeroed_pages.cpp)
# The VCF search's inner loops (the candidates' fours read from the line
# masks, the masks kept as stones come and go) run about a tenth faster
# optimised at -O3 (Solve/suite of gridlet_bench); a debugging build keeps
# its own level.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/vcf.cpp PROPERTIES
  COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O3>")
