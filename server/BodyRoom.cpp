/*
 * Counts free bytes under one mutex: take subtracts them, waiting if it must, and give adds them
 * back.
 */
#include "server/BodyRoom.h"

namespace server {
namespace {

// The game's requests but its cloud saves are far smaller.
constexpr std::size_t kSmallBody = 64 << 10;

}  // namespace

BodyRoom::Share::Share(BodyRoom& room, std::size_t bytes) : m_room(room) {
    m_taken = bytes <= kSmallBody || m_room.take(bytes);
    // Stays zero for a small or refused body, so the destructor gives back nothing that was not
    // taken.
    if (bytes > kSmallBody && m_taken) m_held = bytes;
}

bool BodyRoom::take(std::size_t bytes) {
    std::unique_lock lock(m_mutex);
    if (!m_given.wait_for(lock, m_wait, [&] { return bytes <= m_free; })) return false;
    m_free -= bytes;
    return true;
}

void BodyRoom::give(std::size_t bytes) {
    if (bytes == 0) return;
    {
        const std::lock_guard lock(m_mutex);
        m_free += bytes;
    }
    // Waiters need different amounts, so each must recheck its own.
    m_given.notify_all();
}

}  // namespace server
