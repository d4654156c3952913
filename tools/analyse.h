// gridlet-tool analyse: a record's position put to a Gomocup engine.
#pragma once

// argv[0] is "analyse"; returns the exit status.
int RunAnalyse(int argc, char** argv);
