#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace moat {

// The whole program behind main(): parses the command line, sets up the engine and runs it.
// Returns the process exit code (2 for a bad command line or script).
int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace moat
