/*
 * Forks a child that exits at once and reaps it, leaving not even a zombie.
 */
#include "gone_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

pid_t GoneProcessId() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) throw std::runtime_error("cannot start a child process");
    return child;
}
