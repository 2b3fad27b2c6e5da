#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

namespace host {

// A brannoch-server process, which lives no longer than this object or this process.
class LocalServer {
public:
    // Null when it does not come up.
    static std::unique_ptr<LocalServer> start(const std::string& folder);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    const std::string& getOrigin() const { return m_origin; }
    // Sends all the game's requests here, whichever server they name, and trusts this one's certificate alone.
    void connectGame() const;

private:
    LocalServer() = default;

    pid_t m_process = 0;
    int m_socket = -1;  // the server's standard input and output
    std::string m_origin;
    std::string m_certificate;
};

// Lets every request go unanswered, at once.
void goOffline();

}  // namespace host
