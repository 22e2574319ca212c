// The command line of gridcycles: options, then the grid's ROWS and COLUMNS in
// vertices. A bad one is a message for standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GridRequest {
    int rows = 0;
    int columns = 0;
    std::optional<std::uint64_t> modulus;  // none: the exact count
    std::optional<unsigned> threads;       // none: the cores available
    bool gridLengths = false;              // every grid of the shorter side, 1 … the longer long
    bool cycleLengths = false;             // the cycles of each length
    bool progress = false;
    bool help = false;
};

struct RequestParse {
    std::optional<GridRequest> request;
    std::string problem;  // why there is none
};

inline constexpr const char* usage =
    "usage: gridcycles [--modulo K] [--threads N] [--grid-lengths | --cycle-lengths] [--progress] "
    "ROWS COLUMNS";

RequestParse parseArguments(const std::vector<std::string>& arguments);
