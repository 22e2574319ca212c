// Whole files, or their first bytes, as strings, through the standard streams.
#include "process/files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!in || (!(bytes << in.rdbuf()) && in.peek() != std::ifstream::traits_type::eof())) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return bytes.str();
}

std::string readFilePrefix(const std::filesystem::path& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(maxBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(maxBytes));
    if (!in && !in.eof()) throw std::runtime_error("cannot read " + path.string());
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    if (!(out << bytes).flush()) throw std::runtime_error("cannot write " + path.string());
}
