// The commands of gridlet-tool, one row each, in the order of the help and
// the usage lines: GRIDLET_TOOL_COMMAND(the CommandSpec its file in
// tools/commands/ defines). The includer defines GRIDLET_TOOL_COMMAND.
GRIDLET_TOOL_COMMAND(ConvertCommand)
GRIDLET_TOOL_COMMAND(VcfCommand)
GRIDLET_TOOL_COMMAND(ForbiddenCommand)
GRIDLET_TOOL_COMMAND(CheckCommand)
GRIDLET_TOOL_COMMAND(VctCommand)
GRIDLET_TOOL_COMMAND(LibraryCommand)
GRIDLET_TOOL_COMMAND(AnalyseCommand)
#ifdef GRIDLET_TOOL_PICTURE_ROWS  // drawn by the window system, left out of the core-only build
GRIDLET_TOOL_COMMAND(PictureCommand)
GRIDLET_TOOL_COMMAND(SheetCommand)
#endif
