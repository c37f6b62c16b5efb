/* Preloaded by the host-process tests into one copy of the program: right
 * after that copy has taken the instance lock, it stops at a gate (a FIFO
 * named by ZARVO_TEST_LOCK_GATE) until the test opens it. This holds the copy
 * between the lock and the platform phase, so another copy can be started in
 * exactly that window. The program knows nothing of it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

static int isInstanceLock(int fd)
{
    static const char suffix[] = "/zarvo_desk.instance.lock";
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    const size_t suffixLength = sizeof suffix - 1;
    if (length <= 0 || (size_t)length < suffixLength) {
        return 0;
    }
    target[length] = '\0';
    return strcmp(target + length - suffixLength, suffix) == 0;
}

int flock(int fd, int operation)
{
    static int (*real)(int, int) = NULL;
    static int passed = 0;
    if (!real) {
        real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    }
    const int result = real(fd, operation);
    const char* gate = getenv("ZARVO_TEST_LOCK_GATE");
    if (result == 0 && gate && !passed && (operation & LOCK_EX) && isInstanceLock(fd)) {
        passed = 1;
        fprintf(stderr, "instance lock taken; holding at the gate\n");
        fflush(stderr);
        /* Blocks until the test opens the FIFO for writing, then until it
         * closes it. */
        const int opened = open(gate, O_RDONLY);
        if (opened >= 0) {
            char byte;
            while (read(opened, &byte, 1) > 0) {
            }
            close(opened);
        }
    }
    return result;
}
