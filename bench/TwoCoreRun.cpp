/*
 * Runs the program twice. The caller forks a child, which sets a marker variable, pins itself to
 * cores 0 and 1 and re-executes the same binary with the same arguments. The parent waits for it,
 * then prints its own all-cores heading and goes on. The re-executed process sees the marker,
 * prints its heading and goes on at once.
 */
#include "TwoCoreRun.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr const char* pinnedMarker = "QUENDRA_BENCH_PINNED";

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void printHeading(const char* cores)
{
    std::printf("=== on %s; load average %s ===\n", cores, loadAverage().c_str());
    std::fflush(stdout);
}

[[noreturn]] void execPinned(char* argv[])
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(0, &cores);
    CPU_SET(1, &cores);
    // Set before exec so that the new image inherits it and stops there instead of forking again.
    setenv(pinnedMarker, "1", 1);
    if (sched_setaffinity(0, sizeof cores, &cores) == 0)
        execv("/proc/self/exe", argv);
    std::perror("pinned run");
    _exit(127);
}

} // namespace

bool runOnTwoPinnedCoresFirst(char* argv[])
{
    if (std::getenv(pinnedMarker)) {
        printHeading("2 pinned cores (0,1)");
        return true;
    }
    // Output still buffered here would otherwise be copied into the child and printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
        execPinned(argv);
    int status = 0;
    const bool succeeded
        = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string allCores = "all " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
    printHeading(allCores.c_str());
    return succeeded;
}
