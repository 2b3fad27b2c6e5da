#include <charconv>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <malloc.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "engine/base/Log.h"
#include "server/BodyRoom.h"
#include "server/GameServer.h"

namespace {

constexpr char kLoopback[] = "127.0.0.1";
constexpr std::size_t kLargestRequest = 32 << 20;
// Room for two of the largest bodies at once; one that finds none waits this long for it.
constexpr std::size_t kBodiesAtOnce = 2 * kLargestRequest;
constexpr std::chrono::milliseconds kRoomWait{2000};
constexpr int kLargeBlock = 1 << 20;
constexpr long kDaySeconds = 24L * 60 * 60;
constexpr int kLargestPort = 65535;
// The game's requests come whole at once. A client that trickles them in would hold a worker for as long as it
// liked, and a few such would leave none for the game.
constexpr time_t kReadSeconds = 1;
constexpr time_t kKeepAliveSeconds = 2;
constexpr std::size_t kRequestsAConnection = 20;
// Room for every connection that a burst of the game's requests opens at once, while the server is busy. The
// library's own is 5, built into it.
constexpr int kBacklog = 128;
// A connection holds a worker while it is read, and a client that sends nothing holds it until the read times out.
// The library's own pool has one worker a core, so a few dozen such clients that connected again and again kept the
// game's requests waiting for seconds. Workers are started as connections need them, up to far more than the slow
// clients that one machine has been seen to hold open at once.
constexpr std::size_t kMostWorkers = 1024;

template <class T, auto kFree>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(kFree), kFree>>;

// A certificate for the loopback address, made anew at each start. Its key never leaves this process.
Owned<X509, X509_free> selfSigned(EVP_PKEY* key) {
    Owned<X509, X509_free> certificate(X509_new());
    X509* made = certificate.get();
    X509_set_version(made, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
    X509_gmtime_adj(X509_getm_notBefore(made), -kDaySeconds);
    X509_gmtime_adj(X509_getm_notAfter(made), 365 * kDaySeconds);
    X509_set_pubkey(made, key);
    X509_NAME* name = X509_get_subject_name(made);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("brannoch-server"), -1,
                               -1, 0);
    X509_set_issuer_name(made, name);
    const Owned<X509_EXTENSION, X509_EXTENSION_free> address(
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"));
    X509_add_ext(made, address.get(), -1);
    return X509_sign(made, key, nullptr) > 0 ? std::move(certificate) : nullptr;  // an Ed25519 key names its own digest
}

bool writeCertificate(X509* certificate, const std::string& path) {
    const Owned<BIO, BIO_free> file(BIO_new_file(path.c_str(), "w"));
    return file && PEM_write_bio_X509(file.get(), certificate) == 1;
}

// Starts no thread until one is needed, so that it adds nothing to the server's start.
class GrowingPool final : public httplib::TaskQueue {
public:
    explicit GrowingPool(std::size_t most) : m_most(most) {}

    void enqueue(std::function<void()> job) override {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        m_ready.notify_one();
        if (m_jobs.size() > m_idle && m_workers < m_most) {
            ++m_workers;
            std::thread([this] { work(); }).detach();
        }
    }
    // The process ends without stopping the server.
    void shutdown() override {}

private:
    [[noreturn]] void work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_ready.wait(lock, [this] { return !m_jobs.empty(); });
            --m_idle;
            const std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const std::size_t m_most;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    std::size_t m_workers = 0;
    std::size_t m_idle = 0;
};

// The length that the body says it has, 0 when it says none or has none; nothing when it says it in a way that cannot
// be read.
std::optional<std::size_t> lengthOf(const httplib::Request& request) {
    const std::size_t said = request.get_header_value_count("Content-Length");
    if (said == 0) return 0;
    const std::string text = request.get_header_value("Content-Length");
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (said > 1 || text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return length;
}

int refuse(const std::string& reason) {
    std::cerr << "brannoch-server: " << reason << '\n';
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    int port = 0;
    CLI::App app("The game's server, for one machine. It prints its address, and stops when its standard input ends.",
                 "brannoch-server");
    app.add_option("folder", folder, "Where it keeps its state and puts certificate.pem")->required();
    app.add_option("--port", port, "Default: any that is free")->check(CLI::Range(0, kLargestPort));
    CLI11_PARSE(app, argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    // Large bodies come and go: their memory goes back to the system as each goes, not kept for the next.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    engine::setLogSink([](std::string_view line) { std::cerr << "brannoch-server: " << line << '\n'; });

    server::GameServer game(folder);
    // Ed25519: quick to make at each start, and its check is the least code for the game's side to bring in.
    const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    const auto certificate = key ? selfSigned(key.get()) : nullptr;
    if (!certificate || !writeCertificate(certificate.get(), folder + "/certificate.pem"))
        return refuse("cannot make a certificate in " + folder);

    std::mutex oneAtATime;
    httplib::SSLServer https(certificate.get(), key.get());
    https.set_payload_max_length(kLargestRequest);
    https.new_task_queue = [] { return new GrowingPool(kMostWorkers); };
    https.set_tcp_nodelay(true);
    https.set_read_timeout(kReadSeconds);
    https.set_keep_alive_timeout(kKeepAliveSeconds);
    https.set_keep_alive_max_count(kRequestsAConnection);
    server::BodyRoom room(kBodiesAtOnce, kRoomWait);
    // The body is read and opened while other requests are answered: only the answer needs the state.
    https.Post(".*", [&](const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader& readBody) {
        const auto refuse = [&response](int status) {
            response.status = status;
            response.set_header("Connection", "close");  // what is left of the body is not read
        };
        const auto length = lengthOf(request);
        if (!length) return refuse(400);
        if (*length > kLargestRequest) return refuse(413);
        // A body that does not say its length may grow to the largest.
        const server::BodyRoom::Share share(room, *length != 0 ? *length : kLargestRequest);
        if (!share) return refuse(503);
        std::string body;
        body.reserve(*length);
        bool isTooLarge = false;
        const bool whole = readBody([&](const char* data, std::size_t size) {
            isTooLarge = body.size() + size > kLargestRequest;
            if (!isTooLarge) body.append(data, size);
            return !isTooLarge;
        });
        if (!whole) return refuse(isTooLarge ? 413 : 400);
        const auto opened = server::GameServer::read(request.path, std::move(body));
        if (!opened) return void(response.status = 400);
        std::string answer;
        {
            const std::lock_guard lock(oneAtATime);
            answer = game.answer(*opened);
        }
        response.set_content(answer, "application/octet-stream");
        response.status = 200;
    });
    int listening = -1;
    https.set_socket_options([&listening](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = socket;
    });
    port = port == 0 ? https.bind_to_any_port(kLoopback) : https.bind_to_port(kLoopback, port) ? port : -1;
    // Listening again on a socket that listens changes only its backlog.
    if (port < 0 || ::listen(listening, kBacklog) != 0) return refuse("cannot listen on the loopback address");
    std::cout << "https://" << kLoopback << ':' << port << std::endl;

    // The game holds the other end of the input, so the server goes with it even when the game is killed.
    std::thread([&https] { https.listen_after_bind(); }).detach();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    const std::lock_guard betweenRequests(oneAtATime);
    std::_Exit(EXIT_SUCCESS);
}
