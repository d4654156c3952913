// The worker's VCF search on WorkBoard.
#include "puzzle/vcf_job.h"

#include <cstring>

#include "puzzle/job.h"
#include "record/record.h"

std::int32_t SolverStack[SolverStackSize];
std::int32_t* SolverResult = nullptr;
SolverCounters SolverStats = {0, 0, 0, 0};

// Made once and never destroyed: a worker still searching while the program
// ends must not find its tables gone.
VcfSearcher& WorkerSearcher() {
  static VcfSearcher* const searcher = new VcfSearcher(&CancelFlag);
  return *searcher;
}

std::int32_t* RunVcfSearch() {
  WorkBoard.lastColor = GetLastColor();
  VcfSearcher& searcher = WorkerSearcher();
  const std::int32_t* answer = searcher.Search(WorkBoard);
  std::memcpy(SolverStack, searcher.Path(), sizeof SolverStack);
  SolverStats = searcher.Stats();
  return answer != nullptr ? &SolverStack[1] : nullptr;
}

DWORD SolverThreadProc(void* parameter) {
  SolverResult = RunVcfSearch();
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}
