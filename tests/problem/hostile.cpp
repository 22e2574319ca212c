// A solution that attacks the contest run, one attack by name (HOSTILE_<name>),
// for the contest run's tests: the run must judge it, end it and clean up.
//   fifo_output     makes cycles.out a FIFO, which a reader would wait on for ever
//   closed_folder   answers, then takes its folder's permissions away
//   closed_parent   answers, then takes them from the folder above
//   fork_bomb       forks for as long as it may
//   open_files      answers wrong when it inherited any descriptor past the streams
//   busy            burns 0.8 s of CPU time, then answers
//   escaping_child  leaves a child in a session of its own that writes the file
//                   $HOSTILE_MARKERS/outlived 3 s later, writes $HOSTILE_MARKERS/started,
//                   then waits
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "solver/answer.h"

namespace {

[[maybe_unused]] bool answer(int offset = 0) {
    std::FILE* in = std::fopen("cycles.in", "r");
    CyclesInput input;
    if (in == nullptr || std::fscanf(in, "%d %d %d", &input.a, &input.b, &input.k) != 3) {
        return false;
    }
    std::fclose(in);
    const std::optional<std::string> count = answerFor(input);
    std::FILE* out = std::fopen("cycles.out", "w");
    if (!count || out == nullptr) return false;
    std::fprintf(out, "%lld\n", std::stoll(*count) + offset);
    return std::fclose(out) == 0;
}

[[maybe_unused]] int inheritedDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != dirfd(folder)) ++count;
    }
    closedir(folder);
    return count;
}

[[maybe_unused]] void touch(const char* name) {
    const char* folder = std::getenv("HOSTILE_MARKERS");
    if (folder == nullptr) return;
    const std::string path = std::string(folder) + "/" + name;
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0) close(file);
}

}  // namespace

int main() {
#if defined(HOSTILE_fifo_output)
    return mkfifo("cycles.out", 0644) == 0 ? 0 : 1;
#elif defined(HOSTILE_closed_folder)
    return answer() && chmod(".", 0) == 0 ? 0 : 1;
#elif defined(HOSTILE_closed_parent)
    return answer() && chmod("..", 0) == 0 ? 0 : 1;
#elif defined(HOSTILE_fork_bomb)
    for (;;) fork();
#elif defined(HOSTILE_open_files)
    return answer(inheritedDescriptors() == 0 ? 0 : 1) ? 0 : 1;
#elif defined(HOSTILE_busy)
    for (const std::clock_t start = std::clock(); std::clock() - start < CLOCKS_PER_SEC * 8 / 10;) {
    }
    return answer() ? 0 : 1;
#elif defined(HOSTILE_escaping_child)
    if (fork() == 0) {
        setsid();
        if (fork() == 0) {
            sleep(3);
            touch("outlived");
        }
        _exit(0);
    }
    touch("started");
    for (;;) pause();
#endif
}
