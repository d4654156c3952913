// The tool's picture and sheet commands (tools/picture_commands.cpp); argv[0]
// is the command's name. They return the tool's exit status.
#pragma once

int RunPictureCommand(int argc, char** argv);
int RunSheetCommand(int argc, char** argv);
