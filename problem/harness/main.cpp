// contest_run [--tests FOLDER] SOLUTION: judges a built solution as ejudge judges
// this problem, on the exported tests or the NNN.dat/NNN.ans pairs of FOLDER. One
// line a test, "NNN STATUS CPU-TIME PEAK-MEMORY", then "score: N" from the
// valuer, or "check failed: …". Exit status 0 with a score, 1 when the check
// failed or the tests cannot be read, 2 for a bad call. No sandbox: the solution
// runs with the caller's rights.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "problem/harness/contest_run.h"
#include "valuer/valuer_run.h"

namespace {

namespace fs = std::filesystem;

int usage() {
    std::fprintf(stderr, "usage: contest_run [--tests FOLDER] SOLUTION\n");
    return 2;
}

// A scratch folder of its own under the system's temporary folder.
fs::path makeWorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "contest_run.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a work folder");
    return pattern;
}

int judge(const fs::path& solution, const fs::path& testFolder) {
    if (!fs::is_regular_file(solution)) throw std::runtime_error("no program " + solution.string());
    const std::vector<InstalledTest> tests = loadTests(testFolder);
    if (tests.empty()) throw std::runtime_error("no test 001.dat in " + testFolder.string());
    const fs::path work = makeWorkFolder();
    const std::vector<TestRecord> records = judgeAll(solution, tests, work, ContestLimits{});
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const TestRecord& record = records[i];
        std::printf("%s %s %6.3f s %7.1f MB\n", tests[i].name.c_str(), statusName(record.status),
                    record.cpuSeconds, static_cast<double>(record.peakMemoryBytes) / 1e6);
    }
    const ValuerReply reply =
        runValuer(VALUER_PROGRAM, verdictStream(records), work / "valuer", fullScore);
    fs::remove_all(work);
    if (reply.checkFailed) {
        std::printf("check failed: %s\n", reply.reason.c_str());
        return 1;
    }
    std::printf("score: %d\n", reply.score);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path testFolder = EXPORTED_TESTS_DIR;
    int next = 1;
    if (argc > next && std::string(argv[next]) == "--tests") {
        if (argc <= next + 1) return usage();
        testFolder = argv[next + 1];
        next += 2;
    }
    if (argc != next + 1 || argv[next][0] == '-') return usage();
    try {
        return judge(argv[next], testFolder);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "contest_run: %s\n", failure.what());
        return 1;
    }
}
