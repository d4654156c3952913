// Writing through the file calls to a descriptor the program already has,
// such as standard output, for programs without a window (the tool). Not a
// platform call of the program's contract.
#pragma once

#include "platform/win.h"

// A handle for WriteFile and CloseHandle on the open descriptor fd. The
// bytes are gathered and go out in few large writes, at the latest at the
// close, which leaves fd open. There is no file beside it and nothing to
// replace: what went out stays out. CloseHandle returns FALSE with errno
// set when a write failed (the first failure's reason).
HANDLE OpenDescriptorForWriting(int fd);

// The last byte written to such a handle (0 ... 255), or -1 when none was.
int LastByteWritten(HANDLE h);
