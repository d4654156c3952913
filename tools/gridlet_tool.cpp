// gridlet-tool's entry: the command line through the table of commands
// (tool.h says how a command is added).
#include "tool.h"

int main(int argc, char** argv) {
  return tool::FinishOutput(tool::Run(argc, argv));
}
