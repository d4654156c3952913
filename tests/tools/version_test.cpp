// gridlet-tool --version names the program's version as its string table
// holds it, which is the project's version that the package carries.
#include "tool_run.h"

namespace {

using VersionTest = ToolFixture;

TEST_F(VersionTest, TheToolsVersionIsTheProjectsVersion) {
  const ToolRun run = Tool({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "gridlet-tool " GRIDLET_PROJECT_VERSION "\n");
}

}  // namespace
