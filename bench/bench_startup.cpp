// Time from process start to the first painted frame, for the program and for a bare Qt Widgets
// window of the same size started the same way, in alternating runs; and the resident memory of
// each at that moment.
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

extern char **environ;

namespace {

struct Run
{
    double ms;
    long rssKiB;
};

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
    out.rssKiB = std::atol(rss + 8);
    return true;
}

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
    std::vector<double> bareMs, progMs, bareRss, progRss;
    for (int i = 0; i < runs; ++i) {
        Run bare{}, prog{};
        if (!runOnce(argv[1], "bare", bare) || !runOnce(argv[1], "vontrel", prog)) {
            std::fprintf(stderr, "a probe did not report its first frame\n");
            return 1;
        }
        bareMs.push_back(bare.ms);
        progMs.push_back(prog.ms);
        bareRss.push_back(double(bare.rssKiB));
        progRss.push_back(double(prog.rssKiB));
    }
    const double bareMin = *std::min_element(bareMs.begin(), bareMs.end());
    const double progMin = *std::min_element(progMs.begin(), progMs.end());
    std::printf("%-28s %10s %10s %8s\n", "start to first frame", "bare", "Vontrel", "ratio");
    std::printf("%-28s %8.1f ms %7.1f ms %8.2f\n", "  min", bareMin, progMin, progMin / bareMin);
    std::printf("%-28s %8.1f ms %7.1f ms %8.2f\n", "  median", median(bareMs), median(progMs),
                median(progMs) / median(bareMs));
    std::printf("%-28s %7.0f KiB %6.0f KiB %8.2f\n", "resident memory (median)", median(bareRss),
                median(progRss), median(progRss) / median(bareRss));
    std::printf("(%d alternating runs each)\n", runs);
    return 0;
}
