// Time from process start to the first painted frame, for the program and for a bare Qt Widgets
// window of the same size started the same way (empty, and with one line of text, which brings in
// the font system), in alternating runs; and the resident memory of each at that moment.
//
//   bench_startup <probe> [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// environ is passed to posix_spawn, so each probe starts with this process's environment.
extern char **environ;

namespace {

// One probe run: the milliseconds from just before the spawn until the probe's first output line,
// and the resident memory the probe reported.
struct Run
{
    double ms;
    long rssKiB;
};

// Spawns the probe with mode as its only argument and sends the child's standard output to a pipe,
// then times until the first line arrives; returns false when the pipe or the spawn fails, or when
// the line carries no rss_kib= field.
bool runOnce(const char *probe, const char *mode, Run &out)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *const args[] = {const_cast<char *>(probe), const_cast<char *>(mode), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, probe, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (err != 0) {
        ::close(fds[0]);
        return false;
    }
    std::string line;
    char c;
    // Reads one byte at a time and stops at the first newline, so only the first line counts and
    // the clock stops as soon as that line is complete.
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    const auto end = std::chrono::steady_clock::now();
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const char *rss = std::strstr(line.c_str(), "rss_kib=");
    if (!rss)
        return false;
    out.ms = std::chrono::duration<double, std::milli>(end - start).count();
    // The 8 skips the text rss_kib=, so a line "frame rss_kib=51234" gives 51234.
    out.rssKiB = std::atol(rss + 8);
    return true;
}

// Sorts a copy; with an even count it picks the upper middle value, e.g. index 2 of four values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <startup_probe> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    const char *modes[] = {"bare", "bare-text", "vontrel"};
    std::vector<double> ms[3], rss[3];
    // Each round runs the three modes one after another, so slow drift in the machine falls on all
    // three alike.
    for (int i = 0; i < runs; ++i) {
        for (int m = 0; m < 3; ++m) {
            Run run{};
            if (!runOnce(argv[1], modes[m], run)) {
                std::fprintf(stderr, "the %s probe did not report its first frame\n", modes[m]);
                return 1;
            }
            ms[m].push_back(run.ms);
            rss[m].push_back(double(run.rssKiB));
        }
    }
    const auto min = [](const std::vector<double> &v) {
        return *std::min_element(v.begin(), v.end());
    };
    std::printf("%-26s %11s %11s %11s %9s %9s\n", "", "bare", "bare+text", "Vontrel", "/bare",
                "/text");
    // The last two columns divide the program's figure by each bare one, e.g. 300 ms against 150
    // ms gives 2.00.
    std::printf("%-26s %8.1f ms %8.1f ms %8.1f ms %9.2f %9.2f\n", "first frame, min", min(ms[0]),
                min(ms[1]), min(ms[2]), min(ms[2]) / min(ms[0]), min(ms[2]) / min(ms[1]));
    std::printf("%-26s %8.1f ms %8.1f ms %8.1f ms %9.2f %9.2f\n", "first frame, median",
                median(ms[0]), median(ms[1]), median(ms[2]), median(ms[2]) / median(ms[0]),
                median(ms[2]) / median(ms[1]));
    std::printf("%-26s %7.0f KiB %7.0f KiB %7.0f KiB %9.2f %9.2f\n", "resident memory, median",
                median(rss[0]), median(rss[1]), median(rss[2]), median(rss[2]) / median(rss[0]),
                median(rss[2]) / median(rss[1]));
    std::printf("(%d alternating runs of each)\n", runs);
    return 0;
}
