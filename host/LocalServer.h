#pragma once

#include <future>
#include <memory>
#include <string>

#include <sys/types.h>

namespace host {

// A brannoch-server process, which lives no longer than this object or this process.
class LocalServer {
public:
    // Null when it does not come up.
    static std::unique_ptr<LocalServer> start(const std::string& folder);
    // When its program is started: at once, or only once release() is called (never, if this object goes first).
    enum class Start { Now, OnRelease };
    // Waits neither for it to come up nor for its program to start, so that the game can start meanwhile; null when
    // there is no program to run.
    static std::unique_ptr<LocalServer> spawn(const std::string& folder, Start when = Start::Now);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Empty when it did not come up; waits for that.
    const std::string& getOrigin() const { return m_origin.get(); }
    // Sends all the game's requests here, whichever server they name, and trusts this one's certificate alone.
    // Requests wait for the server to come up, and go unanswered if it does not.
    void connectGame() const;
    // Lets a server spawned with Start::OnRelease start its program; nothing after the first call.
    void release();
    // For a test that pauses it; 0 when it could not be run. Waits for it to be started.
    pid_t getProcess() const { return m_process.get(); }

private:
    LocalServer() = default;

    std::promise<bool> m_go;  // false when dropped before it was released
    bool m_released = false;
    std::shared_future<pid_t> m_process;
    int m_socket = -1;                         // the server's standard input and output
    std::shared_future<std::string> m_origin;  // the first line that it prints
    std::string m_certificate;
};

// Lets every request go unanswered, at once.
void goOffline();

}  // namespace host
