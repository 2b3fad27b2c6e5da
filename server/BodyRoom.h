#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace server {

// The memory that the bodies of requests may take at once. A large body is held several times over while it is read
// and opened, and a few clients on the machine that sent large ones again and again took hundreds of megabytes; each
// now waits a little for room, and is turned away if none is made.
class BodyRoom {
public:
    BodyRoom(std::size_t bytes, std::chrono::milliseconds wait) : m_free(bytes), m_wait(wait) {}

    // The room that one body takes, given back when this goes. A small body takes none, so that the game's usual
    // requests never wait.
    class Share {
    public:
        Share(BodyRoom& room, std::size_t bytes);
        ~Share() { m_room.give(m_held); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

        // False when no room was made in time.
        explicit operator bool() const { return m_taken; }

    private:
        BodyRoom& m_room;
        std::size_t m_held = 0;
        bool m_taken = false;
    };

private:
    bool take(std::size_t bytes);
    void give(std::size_t bytes);

    std::mutex m_mutex;
    std::condition_variable m_given;
    std::size_t m_free;
    const std::chrono::milliseconds m_wait;
};

}  // namespace server
