// The worker's composer's check on WorkBoard.
#include "puzzle/check_job.h"

#include "puzzle/vcf_job.h"
#include "record/record.h"

CheckFindings WorkCheck;
CheckOutcome CheckResult = CheckNoVcf;

CheckOutcome RunCompositionCheck() {
  // CheckComposition takes no colour argument, so the board must carry the defender's colour
  // before the call.
  WorkBoard.lastColor = GetLastColor();
  return CheckComposition(WorkBoard, WorkerSearcher(), &WorkCheck);
}

DWORD CheckThreadProc(void* parameter) {
  CheckResult = RunCompositionCheck();
  // A parameter of 259 (STILL_ACTIVE) would make IsWorkerRunning report the ended worker as still
  // running.
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}
