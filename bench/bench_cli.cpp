// The command line from process start to exit: `vontrel solve` with a few kinds of input, each
// beside the same program printing only its version (process start, the libraries loaded, a
// QCoreApplication, no solve), in alternating runs.
//
//   bench_cli <vontrel> [runs]
//
// Standard output and error go to /dev/null; the runs work in whatever XDG folders the caller
// gives (scripts/bench gives its own), where --entry 1 is expected to be the kinetic energy.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Case
{
    const char *name;
    std::vector<const char *> arguments;
};

const std::vector<Case> Cases{
    {"--version (baseline)", {"--version"}},
    {"solve, plain lines",
     {"solve", "-e", "E = 0.5 m v^2", "-d", "E = kinetic energy: J", "-d", "m = mass: kg", "-d",
      "v = speed: m/s", "E=9", "m=2000 g"}},
    {"solve --json --unit",
     {"solve", "--json", "-e", "E = 0.5 m v^2", "-d", "v = speed: m/s", "E=9 J", "m=2 kg", "--unit",
      "km/h"}},
    {"solve --library", {"solve", "--library", "Ohm's law", "I=250 mA", "R=220"}},
    {"solve --entry", {"solve", "--entry", "1", "E=9", "m=2"}},
    {"solve, periodic, --range", {"solve", "-e", "sin(x) = 0.5", "--range", "-5", "-1"}},
};

// Wall time of one run, or a negative number when it could not be started or failed.
double runOnce(const char *program, const Case &c)
{
    std::vector<char *> args{const_cast<char *>(program)};
    for (const char *a : c.arguments)
        args.push_back(const_cast<char *>(a));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, program, &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <vontrel> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    std::vector<std::vector<double>> ms(Cases.size());
    // One warm-up of each, so that the first counted run does not pay for a cold disk cache.
    for (const Case &c : Cases)
        runOnce(argv[1], c);
    for (int i = 0; i < runs; ++i) {
        for (std::size_t k = 0; k < Cases.size(); ++k) {
            const double t = runOnce(argv[1], Cases[k]);
            if (t < 0) {
                std::fprintf(stderr, "'%s' did not end with status 0\n", Cases[k].name);
                return 1;
            }
            ms[k].push_back(t);
        }
    }
    std::printf("%-28s %9s %9s %9s %12s\n", "process start to exit", "min", "median", "max",
                "/ --version");
    const double baseline = median(ms[0]);
    for (std::size_t k = 0; k < Cases.size(); ++k) {
        const auto [lo, hi] = std::minmax_element(ms[k].begin(), ms[k].end());
        std::printf("%-28s %6.1f ms %6.1f ms %6.1f ms %12.2f\n", Cases[k].name, *lo, median(ms[k]),
                    *hi, median(ms[k]) / baseline);
    }
    std::printf("(%d alternating runs of each)\n", runs);
    return 0;
}
