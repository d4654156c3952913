// gridlet-tool library (library_command.cpp).
#pragma once

// argv[0] is "library"; the command's operands and options follow. The
// exit status.
int RunLibraryCommand(int argc, char** argv);
