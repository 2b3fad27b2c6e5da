#include "host/LocalServer.h"

#include <csignal>
#include <filesystem>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/http/Http.h"

namespace host {
namespace {

constexpr int kStartMillis = 10'000;

std::string readLine(int descriptor) {
    std::string line;
    pollfd waiting{descriptor, POLLIN, 0};
    for (char byte = 0; poll(&waiting, 1, kStartMillis) == 1 && read(descriptor, &byte, 1) == 1; line += byte) {
        if (byte == '\n') return line;
    }
    return {};
}

}  // namespace

std::unique_ptr<LocalServer> LocalServer::start(const std::string& folder) {
    std::unique_ptr<LocalServer> server = spawn(folder);
    return server && !server->getOrigin().empty() ? std::move(server) : nullptr;
}

std::unique_ptr<LocalServer> LocalServer::spawn(const std::string& folder) {
    std::error_code error;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", error).replace_filename("brannoch-server");
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) return nullptr;

    std::unique_ptr<LocalServer> server(new LocalServer());
    server->m_socket = ends[0];
    server->m_certificate = folder + "/certificate.pem";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::string folderArgument = folder;
    const std::array<char*, 3> arguments{program.data(), folderArgument.data(), nullptr};
    const bool spawned =
        posix_spawn(&server->m_process, program.c_str(), &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (!spawned) {
        server->m_process = 0;
        return nullptr;
    }
    server->m_origin = std::async(std::launch::async, readLine, server->m_socket).share();
    return server;
}

LocalServer::~LocalServer() {
    if (m_process != 0) {
        // Its files are replaced whole, so there is no bad moment to stop it.
        kill(m_process, SIGKILL);
        waitpid(m_process, nullptr, 0);
    }
    // Its end of the socket is closed now, so the first line is read or given up at once.
    if (m_origin.valid()) m_origin.wait();
    close(m_socket);
}

void LocalServer::connectGame() const {
    engine::http().setResponder({});
    engine::http().setOriginOverride(m_origin);
    engine::http().setTrustedCertificate(m_certificate);
}

void goOffline() {
    engine::http().setResponder([](const engine::HttpRequest&) { return engine::HttpResponse{}; });
}

}  // namespace host
