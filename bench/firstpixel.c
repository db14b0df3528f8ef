// Times a program from exec to the first non-black pixel it puts on an X screen, and
// measures the peak resident memory of its whole process tree.
//
// Usage: firstpixel TIMEOUT_SECONDS HOLD_SECONDS PROGRAM [ARG ...]
//
// Run on an X server whose root window is black (Xvfb -br) with no window manager. The
// screen is read through shared memory every half millisecond from just before the exec;
// the first read with any pixel that is not black ends the timing. The program then runs
// on for HOLD_SECONDS while the resident memory of it and of every process below it is
// summed every few milliseconds. Prints "MILLISECONDS PEAK_KIB" on stdout, then ends the
// program (SIGTERM, then SIGKILL) and waits for it. The same harness measures any program,
// so a game and its peer are measured alike.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// Resident KiB of `pid` and of every process below it (from /proc).
static long TreeKib(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    long kib = 0;
    FILE* status = fopen(path, "r");
    if (status != NULL) {
        char line[256];
        while (fgets(line, sizeof line, status) != NULL) {
            if (sscanf(line, "VmRSS: %ld", &kib) == 1) {
                break;
            }
        }
        fclose(status);
    }
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (tasks == NULL) {
        return kib;
    }
    struct dirent* task;
    while ((task = readdir(tasks)) != NULL) {
        if (task->d_name[0] == '.') {
            continue;
        }
        char children[320];
        snprintf(children, sizeof children, "/proc/%d/task/%s/children", (int)pid, task->d_name);
        FILE* list = fopen(children, "r");
        if (list == NULL) {
            continue;
        }
        int child = 0;
        while (fscanf(list, "%d", &child) == 1) {
            kib += TreeKib((pid_t)child);
        }
        fclose(list);
    }
    closedir(tasks);
    return kib;
}

static int AnyLit(const XImage* image) {
    for (int y = 0; y < image->height; ++y) {
        const uint32_t* row = (const uint32_t*)(image->data + (size_t)y * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x) {
            if ((row[x] & 0xffffffu) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: firstpixel TIMEOUT_SECONDS HOLD_SECONDS PROGRAM [ARG ...]\n");
        return 2;
    }
    const double timeout = atof(argv[1]);
    const double hold = atof(argv[2]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || !XShmQueryExtension(display)) {
        fprintf(stderr, "firstpixel: no X display with the shared-memory extension\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    XShmSegmentInfo shm;
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                    (unsigned)DefaultDepth(display, screen), ZPixmap, NULL, &shm,
                                    (unsigned)width, (unsigned)height);
    if (image == NULL || image->bits_per_pixel != 32) {
        fprintf(stderr, "firstpixel: needs a 24- or 32-bit screen\n");
        return 1;
    }
    shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, NULL);
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    if (AnyLit(image)) {
        fprintf(stderr, "firstpixel: the screen is not black before the start (Xvfb -br?)\n");
        return 1;
    }

    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    double lit = -1;
    long peak = 0;
    while (Now() - start < timeout) {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        if (AnyLit(image)) {
            lit = Now();
            break;
        }
        const long kib = TreeKib(child);
        peak = kib > peak ? kib : peak;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "firstpixel: the program ended before it drew\n");
            return 1;
        }
        usleep(500);
    }
    while (lit >= 0 && Now() - lit < hold) {
        const long kib = TreeKib(child);
        peak = kib > peak ? kib : peak;
        if (waitpid(child, NULL, WNOHANG) == child) {
            printf("%.1f %ld\n", (lit - start) * 1000.0, peak);
            return 0;
        }
        usleep(2000);
    }
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, NULL, WNOHANG) == child) {
            break;
        }
        if (i == 199) {
            kill(child, SIGKILL);
            waitpid(child, NULL, 0);
        }
        usleep(10000);
    }
    if (lit < 0) {
        fprintf(stderr, "firstpixel: nothing was drawn within %.1f s\n", timeout);
        return 1;
    }
    printf("%.1f %ld\n", (lit - start) * 1000.0, peak);
    return 0;
}
