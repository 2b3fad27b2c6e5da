#include "host/LocalServer.h"

#include <csignal>
#include <filesystem>
#include <utility>
#include <vector>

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

// What the program is started with, copied while the caller's thread is the one that may change the environment.
struct Launch {
    std::string program;
    std::string folder;
    std::vector<std::string> environment;
};

// 0 when it could not be run. Its standard input and output are the given end of a socket.
pid_t run(Launch& launch, int socket) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, socket, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, socket, STDOUT_FILENO);
    const std::array<char*, 3> arguments{launch.program.data(), launch.folder.data(), nullptr};
    std::vector<char*> variables;
    variables.reserve(launch.environment.size() + 1);
    for (std::string& variable : launch.environment) variables.push_back(variable.data());
    variables.push_back(nullptr);
    pid_t process = 0;
    if (posix_spawn(&process, launch.program.c_str(), &actions, nullptr, arguments.data(), variables.data()) != 0)
        process = 0;
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

}  // namespace

std::unique_ptr<LocalServer> LocalServer::start(const std::string& folder) {
    std::unique_ptr<LocalServer> server = spawn(folder);
    return server && !server->getOrigin().empty() ? std::move(server) : nullptr;
}

std::unique_ptr<LocalServer> LocalServer::spawn(const std::string& folder, Start when) {
    std::error_code error;
    Launch launch{
        std::filesystem::read_symlink("/proc/self/exe", error).replace_filename("brannoch-server"), folder, {}};
    if (access(launch.program.c_str(), X_OK) != 0) return nullptr;
    for (char** variable = environ; *variable; ++variable) launch.environment.emplace_back(*variable);
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) return nullptr;

    std::unique_ptr<LocalServer> server(new LocalServer());
    server->m_socket = ends[0];
    server->m_certificate = folder + "/certificate.pem";
    // The spawn waits until the server's program is running, which the game's start need not: it runs aside, and
    // whoever needs the process or its origin waits for it.
    std::promise<pid_t> started;
    server->m_process = started.get_future().share();
    auto startAndListen = [how = std::move(launch), ours = ends[0], theirs = ends[1], process = std::move(started),
                           go = server->m_go.get_future()]() mutable {
        const pid_t id = go.get() ? run(how, theirs) : 0;
        close(theirs);
        process.set_value(id);
        return id != 0 ? readLine(ours) : std::string();
    };
    server->m_origin = std::async(std::launch::async, std::move(startAndListen)).share();
    if (when == Start::Now) server->release();
    return server;
}

void LocalServer::release() {
    if (!std::exchange(m_released, true)) m_go.set_value(true);
}

LocalServer::~LocalServer() {
    if (!std::exchange(m_released, true)) m_go.set_value(false);
    if (const pid_t process = getProcess(); process != 0) {
        // Its files are replaced whole, so there is no bad moment to stop it.
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
    }
    // Its end of the socket is closed now, so the first line is read or given up at once.
    m_origin.wait();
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
