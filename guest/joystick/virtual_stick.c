/* A force-feedback joystick at the kernel's level, on /dev/uinput: the device
 * that Wine's DirectInput drives inside the guest. It accepts every effect the
 * kernel sends (upload, erase, play, stop, gain, autocentre) and writes one
 * line per request to its log; docs/guest.md describes the lines.
 *
 *   haptiwing-virtual-stick [--effects N] [--axes N] [--name NAME] [--log FILE]
 *
 * --axes 1 makes a stick with the X axis alone (2: X and Y; 3, the default:
 * X, Y and Z); --name gives it another name, for a second stick beside the
 * first. SIGTERM is the stick being unplugged: the device goes at once.
 *
 * SIGUSR1 writes a "mark" line, to separate one program's requests from the
 * next one's. It runs until SIGTERM or SIGINT, then removes the device. */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#define DEFAULT_NAME "Haptiwing virtual stick"

/* The handler only sets these two flags; the loop in main does the logging and the stopping, since
   stdio must not be used inside a signal handler. */
static volatile sig_atomic_t g_stop;
static volatile sig_atomic_t g_mark;
static FILE* g_log;
/* Set before the first log_line, as every time in the log is counted from it. */
static struct timespec g_start;

static void on_signal(int sig) {
    if (sig == SIGUSR1) {
        g_mark = 1;
    } else {
        g_stop = 1;
    }
}

/* Prints the text for errno, so it must come straight after the call that failed, before another
   call can change errno. Exiting also closes the uinput descriptor, which takes the device away if
   it was already made. */
static void fail(const char* what) {
    fprintf(stderr, "haptiwing-virtual-stick: %s: %s\n", what, strerror(errno));
    exit(1);
}

/* One log line: seconds since start (microseconds), then the request. */
static void log_line(const char* format, ...) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    /* The nanosecond difference may be negative and the seconds make up for it: from 3.999900 s to
       5.000100 s gives 2000000 - 999800 = 1000200, printed as 1.000200. */
    long long us =
        (now.tv_sec - g_start.tv_sec) * 1000000LL + (now.tv_nsec - g_start.tv_nsec) / 1000;
    fprintf(g_log, "%lld.%06lld ", us / 1000000, us % 1000000);
    va_list args;
    va_start(args, format);
    vfprintf(g_log, format, args);
    va_end(args);
    fputc('\n', g_log);
    /* Flushed line by line, so that a program following the log sees a request as soon as it is
       served, and a killed process loses no finished line. */
    fflush(g_log);
}

/* For the UI_SET_* requests that take a number. The kernel accepts them only before UI_DEV_CREATE,
   and a refusal ends the program rather than leaving a device with fewer abilities than main asked
   for. */
static void set_bit(int fd, unsigned long request, int bit) {
    if (ioctl(fd, request, bit) < 0) {
        fail("setting up the device");
    }
}

static const char* waveform_name(unsigned short waveform) {
    switch (waveform) {
    case FF_SQUARE:
        return "square";
    case FF_TRIANGLE:
        return "triangle";
    case FF_SINE:
        return "sine";
    case FF_SAW_UP:
        return "saw_up";
    case FF_SAW_DOWN:
        return "saw_down";
    case FF_CUSTOM:
        return "custom";
    default:
        return "unknown";
    }
}

static void format_envelope(char* out, size_t size, const struct ff_envelope* e) {
    snprintf(out, size, "envelope=%u,%u,%u,%u", e->attack_length, e->attack_level, e->fade_length,
             e->fade_level);
}

/* The argument is an array of two conditions, first X and then Y; both are written even for a
   stick with one axis. */
static void format_condition(char* out, size_t size, const struct ff_condition_effect* c) {
    snprintf(out, size, "x=%u,%u,%d,%d,%u,%d y=%u,%u,%d,%d,%u,%d", c[0].right_saturation,
             c[0].left_saturation, c[0].right_coeff, c[0].left_coeff, c[0].deadband, c[0].center,
             c[1].right_saturation, c[1].left_saturation, c[1].right_coeff, c[1].left_coeff,
             c[1].deadband, c[1].center);
}

/* The type and its parameters, as key=value pairs. */
static void format_params(char* out, size_t size, const struct ff_effect* e) {
    /* Room to spare: four 16-bit numbers of five digits, three commas and the key come to 32
       characters. */
    char envelope[96];
    switch (e->type) {
    case FF_CONSTANT:
        format_envelope(envelope, sizeof envelope, &e->u.constant.envelope);
        snprintf(out, size, "type=constant level=%d %s", e->u.constant.level, envelope);
        break;
    case FF_RAMP:
        format_envelope(envelope, sizeof envelope, &e->u.ramp.envelope);
        snprintf(out, size, "type=ramp start=%d end=%d %s", e->u.ramp.start_level,
                 e->u.ramp.end_level, envelope);
        break;
    case FF_PERIODIC:
        format_envelope(envelope, sizeof envelope, &e->u.periodic.envelope);
        snprintf(out, size,
                 "type=periodic waveform=%s period=%u magnitude=%d offset=%d phase=%u %s",
                 waveform_name(e->u.periodic.waveform), e->u.periodic.period,
                 e->u.periodic.magnitude, e->u.periodic.offset, e->u.periodic.phase, envelope);
        break;
    case FF_SPRING:
    case FF_DAMPER:
    case FF_INERTIA:
    case FF_FRICTION: {
        /* These four types share the u.condition member of the union, so one formatter serves them
           and only the name differs. */
        const char* name = e->type == FF_SPRING    ? "spring"
                           : e->type == FF_DAMPER  ? "damper"
                           : e->type == FF_INERTIA ? "inertia"
                                                   : "friction";
        char condition[160];
        format_condition(condition, sizeof condition, e->u.condition);
        snprintf(out, size, "type=%s %s", name, condition);
        break;
    }
    case FF_RUMBLE:
        snprintf(out, size, "type=rumble strong=%u weak=%u", e->u.rumble.strong_magnitude,
                 e->u.rumble.weak_magnitude);
        break;
    /* For a type without a case above, only its number is logged, because nothing says which
       member of the union is valid. */
    default:
        snprintf(out, size, "type=%u", e->type);
        break;
    }
}

/* The program that uploads the effect waits in the kernel until UI_END_FF_UPLOAD answers with the
   same request_id. UI_BEGIN_FF_UPLOAD takes that id and fills in the rest of the structure, so the
   effect can be read only between the two calls. */
static void serve_upload(int fd, int request_id) {
    struct uinput_ff_upload upload;
    memset(&upload, 0, sizeof upload);
    upload.request_id = request_id;
    if (ioctl(fd, UI_BEGIN_FF_UPLOAD, &upload) < 0) {
        fail("UI_BEGIN_FF_UPLOAD");
    }
    const struct ff_effect* e = &upload.effect;
    char params[384];
    format_params(params, sizeof params, e);
    /* The kernel hands the effect's previous state on an update, zeroes on a new one. */
    log_line("upload id=%d new=%d direction=%u length=%u delay=%u button=%u interval=%u %s", e->id,
             upload.old.type == 0, e->direction, e->replay.length, e->replay.delay,
             e->trigger.button, e->trigger.interval, params);
    /* Zero accepts the effect; a negative errno here would be handed to the uploading program as
       its failure. */
    upload.retval = 0;
    if (ioctl(fd, UI_END_FF_UPLOAD, &upload) < 0) {
        fail("UI_END_FF_UPLOAD");
    }
}

/* The same handshake as an upload: begin with the request's id, read which effect is meant, and
   end with the result. Without the end call the erasing program would be left waiting. */
static void serve_erase(int fd, int request_id) {
    struct uinput_ff_erase erase;
    memset(&erase, 0, sizeof erase);
    erase.request_id = request_id;
    if (ioctl(fd, UI_BEGIN_FF_ERASE, &erase) < 0) {
        fail("UI_BEGIN_FF_ERASE");
    }
    log_line("erase id=%u", erase.effect_id);
    erase.retval = 0;
    if (ioctl(fd, UI_END_FF_ERASE, &erase) < 0) {
        fail("UI_END_FF_ERASE");
    }
}

/* Sorts one event from the kernel. Gain and autocentre come as EV_FF events too, with their codes
   where play and stop carry an effect id, so they must be tested first; otherwise a gain change
   would be logged as a play. An event that fits no branch is dropped without a line. */
static void serve(int fd, const struct input_event* ev) {
    if (ev->type == EV_UINPUT && ev->code == UI_FF_UPLOAD) {
        serve_upload(fd, ev->value);
    } else if (ev->type == EV_UINPUT && ev->code == UI_FF_ERASE) {
        serve_erase(fd, ev->value);
    } else if (ev->type == EV_FF && ev->code == FF_GAIN) {
        log_line("gain value=%d", ev->value);
    } else if (ev->type == EV_FF && ev->code == FF_AUTOCENTER) {
        log_line("autocenter value=%d", ev->value);
    } else if (ev->type == EV_FF && ev->value > 0) {
        /* The value is the number of times to play, and zero or less means stop: code 3 with value
           2 logs "play id=3 count=2", with value 0 "stop id=3". */
        log_line("play id=%u count=%d", ev->code, ev->value);
    } else if (ev->type == EV_FF) {
        log_line("stop id=%u", ev->code);
    }
}

/* The event node of the device the kernel made, from sysfs. */
static void find_event_node(int fd, char* node, size_t size, unsigned* major_out,
                            unsigned* minor_out) {
    char sysname[64] = "";
    /* Failure is reported through the results alone: an empty node and the numbers 0:0, which main
       still writes in its ready line. */
    node[0] = 0;
    *major_out = *minor_out = 0;
    if (ioctl(fd, UI_GET_SYSNAME(sizeof sysname), sysname) < 0) {
        return;
    }
    char dir[128];
    snprintf(dir, sizeof dir, "/sys/devices/virtual/input/%s", sysname);
    /* The node may appear some time after the device is created, so the search is repeated up to
       100 times with 20 ms between, about two seconds in all. */
    for (int attempt = 0; attempt < 100 && node[0] == 0; ++attempt) {
        DIR* d = opendir(dir);
        struct dirent* entry;
        while (d && (entry = readdir(d)) != NULL) {
            /* The directory also holds other entries, such as a js node; only the event node takes
               force-feedback requests. */
            if (strncmp(entry->d_name, "event", 5) == 0) {
                snprintf(node, size, "/dev/input/%s", entry->d_name);
            }
        }
        if (d) {
            closedir(d);
        }
        struct stat st;
        /* An entry in sysfs doesn't yet mean that the file under /dev exists. Until stat succeeds
           the name is cleared again, which keeps the loop going. */
        if (node[0] != 0 && stat(node, &st) == 0) {
            *major_out = major(st.st_rdev);
            *minor_out = minor(st.st_rdev);
        } else {
            node[0] = 0;
            usleep(20000);
        }
    }
}

int main(int argc, char** argv) {
    int effects = 16;
    int axis_count = 3;
    const char* name = DEFAULT_NAME;
    const char* log_path = NULL;
    for (int i = 1; i < argc; ++i) {
        /* An option given last, without its value, fails this test and ends in the usage message. */
        if (strcmp(argv[i], "--effects") == 0 && i + 1 < argc) {
            effects = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--axes") == 0 && i + 1 < argc) {
            axis_count = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
            name = argv[++i];
        } else if (strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            log_path = argv[++i];
        } else {
            fprintf(stderr, "usage: haptiwing-virtual-stick [--effects N] [--axes N] [--name NAME] "
                            "[--log FILE]\n");
            return 2;
        }
    }
    /* Effect ids run from 0 to N-1 and share their number space with FF_GAIN, which is 96, so 96
       effects are the most that can be told apart from it. Text that isn't a number becomes 0 in
       atoi and is refused here as well. */
    if (effects < 1 || effects > 96) {
        fprintf(stderr, "haptiwing-virtual-stick: --effects must be 1 to 96\n");
        return 2;
    }
    if (axis_count < 1 || axis_count > 3) {
        fprintf(stderr, "haptiwing-virtual-stick: --axes must be 1 to 3\n");
        return 2;
    }
    /* The name must leave room for its terminating zero in dev.name, and the ready line puts it
       between quotes, which a quote inside would break. */
    if (strlen(name) >= UINPUT_MAX_NAME_SIZE || strchr(name, '"') != NULL) {
        fprintf(stderr,
                "haptiwing-virtual-stick: --name takes fewer than %d characters, no quote\n",
                UINPUT_MAX_NAME_SIZE);
        return 2;
    }
    g_log = log_path ? fopen(log_path, "w") : stdout;
    if (!g_log) {
        fail(log_path);
    }
    clock_gettime(CLOCK_MONOTONIC, &g_start);

    /* Read and write, because the description is written to this descriptor and the requests are
       read from it. Without O_NONBLOCK the inner read loop would block once the queue is empty,
       and marks and the stop would wait for the next request. */
    int fd = open("/dev/uinput", O_RDWR | O_NONBLOCK);
    if (fd < 0) {
        fail("/dev/uinput");
    }
    set_bit(fd, UI_SET_EVBIT, EV_SYN);
    set_bit(fd, UI_SET_EVBIT, EV_KEY);
    set_bit(fd, UI_SET_EVBIT, EV_ABS);
    set_bit(fd, UI_SET_EVBIT, EV_FF);
    /* Eight consecutive key codes, from the trigger to the second base button. */
    for (int button = BTN_TRIGGER; button <= BTN_BASE2; ++button) {
        set_bit(fd, UI_SET_KEYBIT, button);
    }
    static const int axes[] = {ABS_X, ABS_Y, ABS_Z};
    /* FF_PERIODIC needs its waveforms announced one by one beside it; FF_CUSTOM is left out,
       though waveform_name knows it. */
    static const int kinds[] = {FF_CONSTANT, FF_RAMP,     FF_PERIODIC, FF_SINE,      FF_SQUARE,
                                FF_TRIANGLE, FF_SAW_UP,   FF_SAW_DOWN, FF_SPRING,    FF_DAMPER,
                                FF_INERTIA,  FF_FRICTION, FF_GAIN,     FF_AUTOCENTER};
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i) {
        set_bit(fd, UI_SET_FFBIT, kinds[i]);
    }

    struct uinput_user_dev dev;
    /* The arrays in this structure are indexed by axis code, and whatever isn't set below, such as
       fuzz and flat, stays zero. */
    memset(&dev, 0, sizeof dev);
    snprintf(dev.name, sizeof dev.name, "%s", name);
    dev.id.bustype = BUS_USB;
    dev.id.vendor = 0x1209;
    dev.id.product = 0x4857;
    dev.id.version = 1;
    dev.ff_effects_max = (unsigned)effects;
    for (int i = 0; i < axis_count; ++i) {
        set_bit(fd, UI_SET_ABSBIT, axes[i]);
        dev.absmin[axes[i]] = -32768;
        dev.absmax[axes[i]] = 32767;
    }
    /* The description has to be written whole before UI_DEV_CREATE, which makes the device from it
       and from the bits set above. */
    if (write(fd, &dev, sizeof dev) != (ssize_t)sizeof dev) {
        fail("writing the device description");
    }
    if (ioctl(fd, UI_DEV_CREATE) < 0) {
        fail("UI_DEV_CREATE");
    }

    char node[300];
    unsigned dev_major, dev_minor;
    find_event_node(fd, node, sizeof node, &dev_major, &dev_minor);
    log_line("ready name=\"%s\" node=%s devnum=%u:%u effects=%d axes=%d", name, node, dev_major,
             dev_minor, effects, axis_count);

    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_signal;
    sigaction(SIGTERM, &action, NULL);
    sigaction(SIGINT, &action, NULL);
    sigaction(SIGUSR1, &action, NULL);

    while (!g_stop) {
        /* A signal that lands just before poll doesn't interrupt it, so the timeout limits to 200
           ms the delay before g_stop or g_mark is noticed. */
        struct pollfd pfd = {fd, POLLIN, 0};
        /* A mark interrupts the wait and is written at once: its time is the
         * moment something else happened, for instance a signal to the tool. */
        if (poll(&pfd, 1, 200) < 0 && errno != EINTR) {
            fail("poll");
        }
        if (g_mark) {
            /* Cleared before the line is written, so that a signal arriving during the write sets
               it again and gets its own line. Signals that come closer together than that share
               one mark. */
            g_mark = 0;
            log_line("mark");
        }
        struct input_event ev;
        /* Empties the queue before waiting again; with nothing left, read returns -1 and the loop
           ends. */
        while (read(fd, &ev, sizeof ev) == (ssize_t)sizeof ev) {
            serve(fd, &ev);
        }
    }
    log_line("end");
    ioctl(fd, UI_DEV_DESTROY);
    close(fd);
    return 0;
}
