// gridcycles [--modulo K] [--threads N] [--grid-lengths | --cycle-lengths]
// [--progress] ROWS COLUMNS: the number of simple cycles of the grid of ROWS ×
// COLUMNS vertices, exact or modulo K, on every core; with --grid-lengths one line
// "L count" for every grid of the shorter side by L, L from 1 to the longer side;
// with --cycle-lengths one line "L count" for the cycles of each even length L
// from 4 to the longest. Exit status 0; 2 for bad arguments; 1 beyond the
// envelope, out of memory, or when the output fails.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "common/available_cores.h"
#include "gridcycles/arguments.h"
#include "gridcycles/carried_counts.h"
#include "gridcycles/envelope.h"
#include "gridcycles/length_counts.h"
#include "gridcycles/line_output.h"
#include "gridcycles/piece_steps.h"
#include "gridcycles/progress.h"
#include "gridcycles/work_crew.h"
#include "solver/frontier_count.h"
#include "solver/in_place_steps.h"
#include "solver/state_counts.h"

namespace {

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "gridcycles: %s\n", message.c_str());
    return status;
}

std::string text(std::uint64_t residue) { return std::to_string(residue); }
std::string text(const BigCount& count) { return count.toDecimal(); }

// The longest cycle of a grid: every vertex, or all but one where their number is
// odd; none in a single row or column.
int longestCycle(int rows, int columns) {
    if (rows < 2 || columns < 2) return 0;
    const long long vertices = static_cast<long long>(rows) * columns;
    return static_cast<int>(vertices - vertices % 2);
}

std::string gridName(const GridRequest& request) {
    return std::to_string(request.rows) + " x " + std::to_string(request.columns) + " vertices";
}

// Standard output that fails ends the count: the rest would be lost too.
struct OutputFailure {
    int error;
};

void print(const std::string& line) {
    if (const int error = writeLine(STDOUT_FILENO, line); error != 0) throw OutputFailure{error};
}

// Whether Counts count the cycles of each length: a list of counts, not one.
template <class Counts>
constexpr bool countsByLength =
    std::is_same_v<Counts, ModularLengthCounts> || std::is_same_v<Counts, ExactLengthCounts>;

// The sweep across the shorter side, its lines printed or shown as they are done.
template <class Counts, class Runner>
void sweep(const GridRequest& request, const FrontierTable& table, Counts& counts, Runner& runner) {
    const int lineCount = std::max(request.rows, request.columns);
    // The cycle state's number is the count of the words before it.
    Progress progress(request.progress, stderr, lineCount, table.frontierWidth(),
                      table.cycleState());
    const auto last =
        sweepGrid(table, lineCount, counts, runner,
                  [&](int lines, const Counts& done, std::uint32_t cycleState) {
                      if constexpr (!countsByLength<Counts>) {
                          if (request.gridLengths && lines > 0) {
                              progress.clear();
                              print(std::to_string(lines) + " " + text(done.result(cycleState)));
                          }
                      }
                      progress.linesDone(lines);
                  });
    progress.end();
    if constexpr (countsByLength<Counts>) {
        // Grids are bipartite: every cycle is of even length.
        for (int length = 4; length <= longestCycle(request.rows, request.columns); length += 2) {
            print(std::to_string(length) + " " + text(last[static_cast<std::size_t>(length)]));
        }
    } else if (!request.gridLengths) {
        print(text(last));
    }
}

// One thread runs each step in one pass; more share it in pieces.
template <class Counts>
void count(const GridRequest& request, Counts counts, WorkCrew& crew) {
    const FrontierTable table(std::min(request.rows, request.columns), crewJobs(crew));
    if (crew.threadCount() == 1) {
        InPlaceSteps steps(table);
        sweep(request, table, counts, steps);
    } else {
        PieceSteps steps(table, crew);
        sweep(request, table, counts, steps);
    }
}

// Narrower frontiers are counted faster in one thread than shared: waking the crew
// for each of a vertex's phases costs more than a phase over fewer than about
// 850,000 states (width 15) saves, on 2 cores as on 15; by cycle length a state
// holds a count of every length, and sharing pays from width 11 (bench/README.md).
unsigned defaultThreadCount(int width, bool byCycleLength) {
    const int narrowestShared = byCycleLength ? 11 : 15;
    return width >= narrowestShared ? availableCores() : 1;
}

int run(const std::vector<std::string>& arguments) {
    RequestParse parse = parseArguments(arguments);
    if (!parse.request) return fail(parse.problem, 2);
    GridRequest& request = *parse.request;
    if (request.help) {
        print(usage);
        return 0;
    }
    const int shorter = std::min(request.rows, request.columns);
    const int longer = std::max(request.rows, request.columns);
    if (const auto limit = gridLimitPassed(shorter, longer)) {
        return fail(gridName(request) + " is beyond the grids this program counts (" +
                        limitText(*limit, maxGridShorterSide) + ")",
                    1);
    }
    const bool exact = !request.modulus;
    if (request.cycleLengths) {
        if (const auto limit = cycleLengthLimitPassed(shorter, longer, exact)) {
            return fail(gridName(request) + " is beyond the grids this program counts by " +
                            (exact ? "cycle length (" : "cycle length modulo K (") +
                            limitText(*limit, cycleLengthWidest(exact)) + ")",
                        1);
        }
    }
    request.progress = request.progress || isatty(STDERR_FILENO) == 1;
    const unsigned threadCount =
        request.threads.value_or(defaultThreadCount(shorter, request.cycleLengths));
    try {
        WorkCrew crew(threadCount);
        if (request.cycleLengths && request.modulus) {
            count(request, ModularLengthCounts(*request.modulus, shorter), crew);
        } else if (request.cycleLengths) {
            count(request, ExactLengthCounts(shorter), crew);
        } else if (request.modulus) {
            count(request, ModularCounts(*request.modulus), crew);
        } else {
            count(request, CarriedCounts{}, crew);
        }
    } catch (const std::bad_alloc&) {
        return fail("not enough memory to count " + gridName(request), 1);
    } catch (const std::system_error& error) {
        return fail("cannot start " + std::to_string(threadCount) + " threads: " + error.what(), 1);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Past a file-size limit a write fails instead of ending the program with a
    // cut line; the failure is reported, and the line taken back.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        return fail("not enough memory", 1);
    } catch (const OutputFailure& failure) {
        return fail(std::string("cannot write standard output: ") + std::strerror(failure.error),
                    1);
    }
}
