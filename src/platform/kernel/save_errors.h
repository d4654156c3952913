// Why a save failed, for programs that tell the user more than that it
// failed (the command-line tool): errno after a failed CreateFileW or
// CloseHandle of a file being saved is the reason the failing call gave,
// and SaveFailureStep says which step of the save that call was.
#pragma once

enum SaveStep {
  SaveStepNone,     // no save has failed (or the failure was no save's)
  SaveStepTarget,   // the file named: a folder, a device or pipe, or one the user may not write
  SaveStepCreate,   // the new file beside it could not be made or named
  SaveStepWrite,    // writing the new bytes (a full disk, the file size limit)
  SaveStepReplace,  // putting the new file in the old one's place
};

// The step at which the last save of this thread failed.
SaveStep SaveFailureStep();
