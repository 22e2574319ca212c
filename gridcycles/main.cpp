// gridcycles [--modulo K] [--threads N] [--all-lengths] [--progress] ROWS COLUMNS:
// the number of simple cycles of the grid of ROWS × COLUMNS vertices, exact or
// modulo K, on every core; with --all-lengths one line "L count" for every length
// L from 1 to the longer side, across the shorter. Exit status 0; 2 for bad
// arguments; 1 beyond the envelope, out of memory, or when the output fails.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "gridcycles/arguments.h"
#include "gridcycles/envelope.h"
#include "gridcycles/progress.h"
#include "gridcycles/work_crew.h"
#include "solver/frontier_count.h"
#include "solver/state_counts.h"

namespace {

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "gridcycles: %s\n", message.c_str());
    return status;
}

std::string text(std::uint64_t residue) { return std::to_string(residue); }
std::string text(const BigCount& count) { return count.toDecimal(); }

std::string gridName(const GridRequest& request) {
    return std::to_string(request.rows) + " x " + std::to_string(request.columns) + " vertices";
}

template <class Counts>
void count(const GridRequest& request, Counts counts, const SweepThreads& threads) {
    const int width = std::min(request.rows, request.columns);
    const int length = std::max(request.rows, request.columns);
    std::unique_ptr<Progress> progress;
    const auto last =
        sweepGrid(width, length, counts, threads,
                  [&](int rows, const Counts& done, std::uint32_t cycleState) {
                      if (!progress) {
                          progress = std::make_unique<Progress>(request.progress, stderr, length,
                                                                std::size_t{cycleState} + 1);
                      }
                      progress->rowsDone(rows);
                      if (request.allLengths && rows > 0) {
                          std::printf("%d %s\n", rows, text(done.result(cycleState)).c_str());
                          std::fflush(stdout);
                      }
                  });
    progress->finish();
    if (!request.allLengths) std::printf("%s\n", text(last).c_str());
}

int run(const std::vector<std::string>& arguments) {
    RequestParse parse = parseArguments(arguments);
    if (!parse.request) return fail(parse.problem, 2);
    GridRequest& request = *parse.request;
    if (request.help) {
        std::printf("%s\n", usage);
        return 0;
    }
    const int shorter = std::min(request.rows, request.columns);
    const int longer = std::max(request.rows, request.columns);
    if (shorter > maxGridShorterSide) {
        return fail(gridName(request) + " is beyond the grids this program counts (at most " +
                        std::to_string(maxGridShorterSide) + " vertices on the shorter side)",
                    1);
    }
    if (longer > gridLongestSideFor(shorter)) {
        return fail(gridName(request) + " is beyond the grids this program counts (at most " +
                        std::to_string(gridLongestSideFor(shorter)) +
                        " vertices on the longer side when the shorter has " +
                        std::to_string(shorter) + ")",
                    1);
    }
    request.progress = request.progress || isatty(STDERR_FILENO) == 1;
    const unsigned threadCount =
        request.threads.value_or(std::max(1u, std::thread::hardware_concurrency()));
    WorkCrew crew(threadCount);
    const SweepThreads threads{threadCount > 1 ? crew.parallelFor() : ParallelFor(inOrder),
                               threadCount};
    try {
        if (request.modulus) {
            count(request, ModularCounts(*request.modulus), threads);
        } else {
            count(request, ExactCounts{}, threads);
        }
    } catch (const std::bad_alloc&) {
        return fail("not enough memory to count " + gridName(request), 1);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        return fail(std::string("cannot write standard output: ") + std::strerror(errno), 1);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::fputs("gridcycles: not enough memory\n", stderr);
        return 1;
    }
}
