// The options and the grid's sides, each a decimal number in its range.
#include "gridcycles/arguments.h"

#include <charconv>

namespace {

constexpr std::uint64_t largestModulus = std::uint64_t{1} << 31;
constexpr unsigned mostThreads = 1024;

// The whole of `text` as a decimal number in [low, high].
std::optional<std::uint64_t> number(const std::string& text, std::uint64_t low,
                                    std::uint64_t high) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::string range(std::uint64_t low, std::uint64_t high) {
    return "an integer from " + std::to_string(low) + " to " + std::to_string(high);
}

}  // namespace

RequestParse parseArguments(const std::vector<std::string>& arguments) {
    GridRequest request;
    std::vector<std::string> sides;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        auto value = [&]() -> const std::string* {
            return at + 1 < arguments.size() ? &arguments[++at] : nullptr;
        };
        if (argument == "--modulo") {
            const std::string* text = value();
            const auto modulus = text ? number(*text, 1, largestModulus) : std::nullopt;
            if (!modulus) return {std::nullopt, "--modulo needs " + range(1, largestModulus)};
            request.modulus = modulus;
        } else if (argument == "--threads") {
            const std::string* text = value();
            const auto threads = text ? number(*text, 1, mostThreads) : std::nullopt;
            if (!threads) return {std::nullopt, "--threads needs " + range(1, mostThreads)};
            request.threads = static_cast<unsigned>(*threads);
        } else if (argument == "--grid-lengths") {
            request.gridLengths = true;
        } else if (argument == "--cycle-lengths") {
            request.cycleLengths = true;
        } else if (argument == "--progress") {
            request.progress = true;
        } else if (argument == "--help") {
            request.help = true;
            return {request, ""};
        } else if (argument.size() > 1 && argument[0] == '-') {
            return {std::nullopt, "no option " + argument + "; " + usage};
        } else {
            sides.push_back(argument);
        }
    }
    if (request.gridLengths && request.cycleLengths) {
        return {std::nullopt,
                "--grid-lengths and --cycle-lengths count different tables: give one"};
    }
    if (sides.size() != 2) return {std::nullopt, usage};
    int* const targets[2] = {&request.rows, &request.columns};
    const char* const names[2] = {"ROWS", "COLUMNS"};
    for (int i = 0; i < 2; ++i) {
        const auto side = number(sides[i], 1, 2'147'483'647);
        if (!side) {
            return {std::nullopt, std::string(names[i]) + " must be " + range(1, 2'147'483'647) +
                                      ", not \"" + sides[i] + "\""};
        }
        *targets[i] = static_cast<int>(*side);
    }
    return {request, ""};
}
