#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>

namespace play {

// Runs `work` in a forked copy of this process. False when it returns false or crashes.
bool succeedsInChildProcess(const std::function<bool()>& work);
// From anywhere inside that work, as if it had returned.
[[noreturn]] void endChildProcess(bool succeeded);

void printBacktraceOnCrash();

void* mapSharedMemory(std::size_t size);
void unmapSharedMemory(void* memory, std::size_t size);

// A value that child processes write and their parent reads, however they end.
template <class T>
requires std::is_trivially_destructible_v<T>
class Shared {
public:
    Shared() : m_value(new (mapSharedMemory(sizeof(T))) T()) {}
    ~Shared() { unmapSharedMemory(m_value, sizeof(T)); }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    T& operator*() const { return *m_value; }
    T* operator->() const { return m_value; }

private:
    T* m_value;
};

}  // namespace play
