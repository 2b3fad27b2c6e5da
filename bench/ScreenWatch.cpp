/*
 * Copies the X screen into shared memory and decides whether enough of it has changed. The
 * constructor opens the display, then makes the image and its segment, returning early if the
 * display, the extension or the image is not to be had; isOpen() tells by the image whether the
 * rest may be used. takeReference() keeps one sample in the connection, and waitForChange()
 * compares fresh ones with it, so the reference has to be taken first.
 */
#include "bench/ScreenWatch.h"

#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/shm.h>

namespace bench {
namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(2);
constexpr int kSampleStep = 8;          // every eighth pixel of every eighth row
constexpr int kChangedPerThousand = 5;  // a cursor or a stray pixel is not a picture

}  // namespace

struct ScreenWatch::Connection {
    Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    std::vector<unsigned long> reference;

    // Pixels are listed row by row at fixed steps, so an index means the same point of the screen
    // in every sample; waitForChange() relies on that.
    std::vector<unsigned long> sample() {
        XShmGetImage(display, DefaultRootWindow(display), image, 0, 0, AllPlanes);
        std::vector<unsigned long> pixels;
        for (int y = 0; y < image->height; y += kSampleStep) {
            for (int x = 0; x < image->width; x += kSampleStep) pixels.push_back(XGetPixel(image, x, y));
        }
        return pixels;
    }
};

ScreenWatch::ScreenWatch() : m_connection(std::make_unique<Connection>()) {
    Connection& screen = *m_connection;
    screen.display = XOpenDisplay(nullptr);
    if (!screen.display || !XShmQueryExtension(screen.display)) return;
    const int number = DefaultScreen(screen.display);
    // This allocates no pixel memory, but it settles bytes_per_line, from which the segment is
    // sized below.
    screen.image = XShmCreateImage(screen.display, DefaultVisual(screen.display, number),
                                   DefaultDepth(screen.display, number), ZPixmap, nullptr, &screen.segment,
                                   DisplayWidth(screen.display, number), DisplayHeight(screen.display, number));
    if (!screen.image) return;
    screen.segment.shmid =
        shmget(IPC_PRIVATE,
               static_cast<std::size_t>(screen.image->bytes_per_line) * static_cast<std::size_t>(screen.image->height),
               IPC_CREAT | 0600);
    screen.segment.shmaddr = screen.image->data = static_cast<char*>(shmat(screen.segment.shmid, nullptr, 0));
    screen.segment.readOnly = False;
    XShmAttach(screen.display, &screen.segment);
    // Waits until the server has handled the attach, which must come before the segment is marked
    // for removal.
    XSync(screen.display, False);
    // Gone with the last detach, however the bench ends.
    shmctl(screen.segment.shmid, IPC_RMID, nullptr);
}

ScreenWatch::~ScreenWatch() {
    Connection& screen = *m_connection;
    if (screen.image) {
        XShmDetach(screen.display, &screen.segment);
        // XDestroyImage() would free this pointer, but the memory belongs to the segment and is
        // given back by shmdt().
        screen.image->data = nullptr;
        XDestroyImage(screen.image);
        shmdt(screen.segment.shmaddr);
    }
    if (screen.display) XCloseDisplay(screen.display);
}

bool ScreenWatch::isOpen() const {
    return m_connection->image != nullptr;
}

void ScreenWatch::takeReference() {
    m_connection->reference = m_connection->sample();
}

bool ScreenWatch::waitForChange(std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    const std::vector<unsigned long>& reference = m_connection->reference;
    // A screen of 1920 by 1080 gives 240 * 135 = 32400 points, so enough is 162 and the 163rd
    // changed point counts as a picture.
    const std::size_t enough = reference.size() * kChangedPerThousand / 1000;
    while (std::chrono::steady_clock::now() < end) {
        const std::vector<unsigned long> now = m_connection->sample();
        std::size_t changed = 0;
        for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] != reference[i];
        if (changed > enough) return true;
        std::this_thread::sleep_for(kPollEvery);
    }
    return false;
}

}  // namespace bench
