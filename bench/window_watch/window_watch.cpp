// The player as a person sees it: started under Xvfb on the benchmark's
// game, its window watched from outside (a changed picture is a new frame),
// clicked through with XTest. Prints one table: start -> window mapped,
// start -> first page, click -> first change, each transition's first ->
// last change against its nominal span, the CPU of the player and of the X
// server per phase, and wake-ups and RSS while the game waits for a click.
//
//   window_watch [--player PATH] [--game DIR] [--idle SECONDS] [--verbose]
//
// Run by hand (see bench/README.md); never part of the tests.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kStart = Clock::now();

double nowMs() { return std::chrono::duration<double, std::milli>(Clock::now() - kStart).count(); }

// ---- what /proc says about a process (all its threads) ----------------------------

struct Usage {
    double cpuMs = 0;       // time on a CPU
    long long wakeups = 0;  // voluntary context switches: each one is a sleep and a wake-up
    long rssKb = 0;
};

Usage usageOf(pid_t pid) {
    Usage u;
    const std::string base = "/proc/" + std::to_string(pid);
    if (DIR* d = opendir((base + "/task").c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const std::string task = base + "/task/" + e->d_name;
            std::ifstream sched(task + "/schedstat");
            unsigned long long ns = 0;
            if (sched >> ns) u.cpuMs += double(ns) / 1e6;
            std::ifstream status(task + "/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.wakeups += std::atoll(line.c_str() + 24);
        }
        closedir(d);
    }
    std::ifstream status(base + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) u.rssKb = std::atol(line.c_str() + 6);
    return u;
}

// ---- processes ---------------------------------------------------------------------

pid_t startXvfb(int& display) {
    // Xvfb picks a free display and writes its number to a file of ours.
    char path[] = "/tmp/window_watch_display_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return -1;
    unlink(path);
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string arg = std::to_string(fd);
        execlp("Xvfb", "Xvfb", "-displayfd", arg.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 500; ++i) {
        char buf[32] = {};
        if (pread(fd, buf, sizeof buf - 1, 0) > 0 && std::strchr(buf, '\n')) {
            display = std::atoi(buf);
            close(fd);
            return pid;
        }
        usleep(10000);
    }
    close(fd);
    kill(pid, SIGTERM);
    return -1;
}

pid_t startPlayer(const std::string& player, const std::string& game, int display) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(game.c_str()) != 0) _exit(126);
        const std::string d = ":" + std::to_string(display);
        setenv("DISPLAY", d.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(player.c_str(), player.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// ---- the watched window ----------------------------------------------------------------

struct Watch {
    Display* dpy = nullptr;
    int damageEvent = 0, damageError = 0;
    Window window = 0;
    int width = 0, height = 0;
    Damage damage = 0;
    XShmSegmentInfo shm{};
    XImage* image = nullptr;
    std::vector<char> last;  // the picture of the last frame
    std::vector<double> frames;
    bool verbose = false;  // print each frame as it comes
    double origin = 0;

    // Takes X events for up to `ms`; a damage report whose picture differs
    // from the last one is a new frame at the time it arrived. Returns early
    // when `stopOnFrame` and a frame came.
    void pump(double ms, bool stopOnFrame = false) {
        const double end = nowMs() + ms;
        while (true) {
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type == damageEvent + XDamageNotify) {
                    const double at = nowMs();
                    XDamageSubtract(dpy, damage, None, None);
                    if (grabChanged()) {
                        frames.push_back(at);
                        if (verbose) std::fprintf(stderr, "frame at %.1f ms\n", at - origin);
                        if (stopOnFrame) return;
                    }
                }
            }
            const double left = end - nowMs();
            if (left <= 0) return;
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, int(left) + 1);
        }
    }
    bool grabChanged() {
        if (!XShmGetImage(dpy, window, image, 0, 0, AllPlanes)) return false;
        const size_t size = size_t(image->bytes_per_line) * size_t(image->height);
        if (last.size() == size && std::memcmp(last.data(), image->data, size) == 0) return false;
        last.assign(image->data, image->data + size);
        return true;
    }
    // Frames until the picture has stayed still for `quietMs` since the last
    // frame (at most `maxMs`). Still since the last frame, not for a whole
    // pump: back-to-back pumps shorter than the indicator's blink period
    // would each catch a blink and never see the page settle.
    void untilQuiet(double quietMs, double maxMs) {
        const double end = nowMs() + maxMs;
        while (nowMs() < end) {
            const double since = frames.empty() ? 0 : nowMs() - frames.back();
            if (since >= quietMs) return;
            pump(std::min(quietMs - since, end - nowMs()));
        }
    }
};

struct Phase {
    std::string what;
    double clickToChange = -1;  // ms
    double span = -1;           // first -> last change, ms
    double nominal = -1;        // nominal span, ms
    double playerCpu = 0, serverCpu = 0, wall = 0;
};

void printPhases(const std::vector<Phase>& phases) {
    std::printf("%-26s %12s %12s %12s %12s %12s %10s\n", "phase", "click->chg", "first->last", "nominal", "player CPU",
                "Xvfb CPU", "wall");
    for (const Phase& p : phases) {
        auto ms = [](double v) {
            char b[32] = "-";
            if (v >= 0) std::snprintf(b, sizeof b, "%.1f ms", v);
            return std::string(b);
        };
        std::printf("%-26s %12s %12s %12s %9.1f ms %9.1f ms %7.0f ms\n", p.what.c_str(), ms(p.clickToChange).c_str(),
                    ms(p.span).c_str(), ms(p.nominal).c_str(), p.playerCpu, p.serverCpu, p.wall);
    }
}

// The load of the machine while measuring, for the record.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

}  // namespace

int main(int argc, char** argv) {
    std::string player = MORVITH_BIN, game = WINDOW_WATCH_GAME;
    double idleSeconds = 5;
    bool verbose = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--verbose") {
            verbose = true;
            --i;
        } else if (i + 1 >= argc) {
            std::fprintf(stderr, "window_watch: %s needs a value\n", a.c_str());
            return 2;
        } else if (a == "--player") player = argv[i + 1];
        else if (a == "--game") game = argv[i + 1];
        else if (a == "--idle") idleSeconds = std::atof(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: window_watch [--player PATH] [--game DIR] [--idle SECONDS] [--verbose]\n");
            return 2;
        }
    }
    signal(SIGPIPE, SIG_IGN);
    std::printf("load average before: %s (%ld cores)\n", loadAverage().c_str(), sysconf(_SC_NPROCESSORS_ONLN));

    int display = 0;
    const pid_t server = startXvfb(display);
    if (server <= 0) {
        std::fprintf(stderr, "window_watch: cannot start Xvfb\n");
        return 1;
    }
    Watch w;
    w.verbose = verbose;
    const std::string name = ":" + std::to_string(display);
    for (int i = 0; i < 100 && !w.dpy; ++i) {
        w.dpy = XOpenDisplay(name.c_str());
        if (!w.dpy) usleep(20000);
    }
    int shmMajor = 0, shmMinor = 0, xtestEvent = 0, xtestError = 0, xtestMajor = 0, xtestMinor = 0;
    Bool pixmaps = False;
    if (!w.dpy || !XDamageQueryExtension(w.dpy, &w.damageEvent, &w.damageError) ||
        !XShmQueryVersion(w.dpy, &shmMajor, &shmMinor, &pixmaps) ||
        !XTestQueryExtension(w.dpy, &xtestEvent, &xtestError, &xtestMajor, &xtestMinor)) {
        std::fprintf(stderr, "window_watch: the X server lacks Damage, MIT-SHM or XTest\n");
        kill(server, SIGTERM);
        return 1;
    }
    const Window root = DefaultRootWindow(w.dpy);
    XSelectInput(w.dpy, root, SubstructureNotifyMask);
    XSync(w.dpy, False);

    std::vector<Phase> phases;
    const Usage server0 = usageOf(server);
    const double t0 = nowMs();
    w.origin = t0;
    const pid_t pid = startPlayer(player, game, display);

    // Start -> the window is mapped (the first top-level window of 800 x 600 client).
    double mapped = -1;
    while (mapped < 0 && nowMs() - t0 < 10000) {
        XEvent ev;
        while (XPending(w.dpy)) {
            XNextEvent(w.dpy, &ev);
            if (ev.type != MapNotify || ev.xmap.override_redirect) continue;
            XWindowAttributes a;
            if (!XGetWindowAttributes(w.dpy, ev.xmap.window, &a) || a.width != 800 || a.height != 600) continue;
            mapped = nowMs();
            w.window = ev.xmap.window;
            w.width = a.width;
            w.height = a.height;
        }
        if (mapped < 0) {
            pollfd p{ConnectionNumber(w.dpy), POLLIN, 0};
            poll(&p, 1, 20);
        }
    }
    if (mapped < 0) {
        std::fprintf(stderr, "window_watch: no 800 x 600 window within 10 s\n");
        kill(pid, SIGTERM);
        kill(server, SIGTERM);
        return 1;
    }
    XSelectInput(w.dpy, root, 0);
    w.damage = XDamageCreate(w.dpy, w.window, XDamageReportNonEmpty);
    Visual* visual = DefaultVisual(w.dpy, DefaultScreen(w.dpy));
    w.image = XShmCreateImage(w.dpy, visual, unsigned(DefaultDepth(w.dpy, DefaultScreen(w.dpy))), ZPixmap, nullptr, &w.shm,
                              unsigned(w.width), unsigned(w.height));
    w.shm.shmid = shmget(IPC_PRIVATE, size_t(w.image->bytes_per_line) * size_t(w.image->height), IPC_CREAT | 0600);
    w.shm.shmaddr = w.image->data = static_cast<char*>(shmat(w.shm.shmid, nullptr, 0));
    w.shm.readOnly = False;
    XShmAttach(w.dpy, &w.shm);
    shmctl(w.shm.shmid, IPC_RMID, nullptr);
    XSync(w.dpy, False);
    w.grabChanged();  // what the window shows when it is mapped
    w.frames.push_back(nowMs());

    // Start -> first page: the last change before the picture stays still
    // for 400 ms (the click-wait indicator blinks every 500 ms after it).
    w.untilQuiet(400, 10000);
    const double firstPage = w.frames.back();
    {
        Phase p;
        p.what = "start -> window mapped";
        p.span = mapped - t0;
        phases.push_back(p);
        Phase q;
        q.what = "start -> first page";
        q.span = firstPage - t0;
        const Usage u = usageOf(pid), s = usageOf(server);
        q.playerCpu = u.cpuMs;
        q.serverCpu = s.cpuMs - server0.cpuMs;
        q.wall = nowMs() - t0;
        phases.push_back(q);
    }

    // Idle: the game waits for a click, the pointer over the window and still.
    int wx = 0, wy = 0;
    Window child = 0;
    XTranslateCoordinates(w.dpy, w.window, root, 0, 0, &wx, &wy, &child);
    XTestFakeMotionEvent(w.dpy, -1, wx + 400, wy + 300, CurrentTime);
    XSync(w.dpy, False);
    w.pump(300);
    const Usage idle0 = usageOf(pid), idleServer0 = usageOf(server);
    const double idleStart = nowMs();
    w.pump(idleSeconds * 1000);
    const double idleWall = (nowMs() - idleStart) / 1000;
    const Usage idle1 = usageOf(pid), idleServer1 = usageOf(server);

    // Each click: the time to the first change, the span of the changes that
    // follow (a transition), CPU.
    struct Step {
        const char* what;
        double nominal;
    };
    // First -> last drawing of each effect: the waits between its steps
    // (the wait after the last step shows nothing).
    const Step steps[] = {
        {"click: 2315 effect 0", 0},      {"click: 2315 effect 1", 1200}, {"click: 2315 effect 2", 1200},
        {"click: 2315 effect 3", 600},    {"click: 2315 effect 4", 600},  {"click: 2315 effect 5", 1275},
        {"click: 2315 effect 6", 1280},   {"click: 2315 effect 7", 750},  {"click: 2315 effect 8", 150},
        {"click: 2315 effect 100", 240},
    };
    for (const Step& step : steps) {
        // The page settles (the message after the wait); then the click
        // comes just after a blink of the indicator, so that the next blink
        // (500 ms later) is not taken for the click's change.
        w.pump(1000);
        w.pump(700, true);
        w.pump(20);
        const Usage u0 = usageOf(pid), s0 = usageOf(server);
        const size_t before = w.frames.size();
        XTestFakeButtonEvent(w.dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(w.dpy, 1, False, CurrentTime);
        XSync(w.dpy, False);
        const double click = nowMs();
        w.untilQuiet(300, 5000);
        const Usage u1 = usageOf(pid), s1 = usageOf(server);
        Phase p;
        p.what = step.what;
        if (w.frames.size() > before) {
            p.clickToChange = w.frames[before] - click;
            p.span = w.frames.back() - w.frames[before];
        }
        if (step.nominal > 0) p.nominal = step.nominal;
        p.playerCpu = u1.cpuMs - u0.cpuMs;
        p.serverCpu = s1.cpuMs - s0.cpuMs;
        p.wall = nowMs() - click;
        phases.push_back(p);
    }

    printPhases(phases);
    std::printf("idle (waiting for a click, pointer still) %.1f s: player CPU %.2f %% of a core, %.1f wake-ups/s; "
                "Xvfb CPU %.2f %%, %.1f wake-ups/s; player RSS %.1f MiB\n",
                idleWall, (idle1.cpuMs - idle0.cpuMs) / 10 / idleWall, double(idle1.wakeups - idle0.wakeups) / idleWall,
                (idleServer1.cpuMs - idleServer0.cpuMs) / 10 / idleWall,
                double(idleServer1.wakeups - idleServer0.wakeups) / idleWall, double(idle1.rssKb) / 1024);
    if (const long rss = usageOf(pid).rssKb; rss > 0) std::printf("player RSS at the end %.1f MiB\n", double(rss) / 1024);
    std::printf("load average after: %s\n", loadAverage().c_str());

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XShmDetach(w.dpy, &w.shm);
    shmdt(w.shm.shmaddr);
    XCloseDisplay(w.dpy);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
