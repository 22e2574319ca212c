// validator GROUP < input: exit status 0 when the input on standard input is an
// official input of test group GROUP (1, 2 or 3), else one line on standard error
// that names the line and the rule broken, and exit status 1. Status 2: wrong
// usage, or an input that cannot be read. Reading stops at the first broken rule.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "problem/limits.h"
#include "problem/validator/input_rules.h"

int main(int argc, char** argv) {
    const std::string group = argc == 2 ? argv[1] : "";
    if (group.size() != 1 || group[0] < '1' || group[0] > '0' + contest::groupCount) {
        std::fprintf(stderr, "usage: validator GROUP < input, GROUP 1, 2 or 3\n");
        return 2;
    }
    InputReader reader(group[0] - '0');
    for (;;) {
        errno = 0;
        const int byte = std::getchar();
        if (byte == EOF && std::ferror(stdin)) {
            std::fprintf(stderr, "validator: cannot read standard input: %s\n",
                         std::strerror(errno != 0 ? errno : EIO));
            return 2;
        }
        if (const auto rule = reader.take(byte)) {
            std::fprintf(stderr, "validator: %s\n", rule->c_str());
            return 1;
        }
        if (byte == EOF) return 0;
    }
}
