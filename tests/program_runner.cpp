#include "program_runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace

std::filesystem::path makeScratchFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(SCRATCH_ROOT) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

ProgramRun runProgram(const std::string& program, const std::filesystem::path& folder,
                      const std::string& standardInput, const std::vector<std::string>& arguments) {
    // The captured streams live beside the folder, so the program sees only its own files.
    const std::filesystem::path streams = folder.string() + ".streams";
    std::filesystem::create_directories(streams);
    writeFile(streams / "stdin", standardInput);
    std::string command = "cd " + quoted(folder.string()) + " && " + quoted(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " <" + quoted((streams / "stdin").string()) + " >" +
               quoted((streams / "stdout").string()) + " 2>" +
               quoted((streams / "stderr").string());
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.standardOutput = readFile(streams / "stdout");
    run.standardError = readFile(streams / "stderr");
    return run;
}
