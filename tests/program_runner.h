// Runs a built program as its users do: in a fresh scratch folder, with chosen
// standard input and arguments, capturing standard output, standard error and
// the exit status.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
    std::string standardOutput;
    std::string standardError;
    int exitStatus = -1;
};

// A folder of its own under the build tree, emptied when made.
std::filesystem::path makeScratchFolder(const std::string& name);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Runs `program` with `arguments` in `folder`, standard input from `standardInput`.
ProgramRun runProgram(const std::string& program, const std::filesystem::path& folder,
                      const std::string& standardInput = "",
                      const std::vector<std::string>& arguments = {});
