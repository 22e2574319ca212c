// Files as byte strings, for the tests and the problem's tools. Each throws
// std::runtime_error, naming the file, when the file cannot be read or written.
#pragma once

#include <filesystem>
#include <string>

std::string readFile(const std::filesystem::path& path);
// At most the first `maxBytes` bytes of the file.
std::string readFilePrefix(const std::filesystem::path& path, std::size_t maxBytes);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
