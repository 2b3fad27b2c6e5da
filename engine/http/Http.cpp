/*
 * Sends requests from one background thread and hands the answers back through the scheduler. send
 * retains the request, then either posts a scripted answer or copies the request and the current
 * settings into a Transfer for the worker. The worker takes transfers in order, performs each on
 * one reused curl handle and posts the result, so onResponse runs inside runPostedCalls. A failed
 * transfer arrives as a default HttpResponse. Holding requests puts off the start of the thread.
 */
#include "engine/http/Http.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "engine/base/LateLibrary.h"
#include "engine/base/Scheduler.h"

// The transfer library's tree holds a second TLS library, there for a streaming protocol that the game never asks
// for. Left alone, that library sets itself up as it is loaded: a millisecond and a megabyte at the title, for nothing.
// It asks its host first through this name, which every program that links the engine exports.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the library's own name for the question
extern "C" int _gnutls_global_init_skip() {
    return 1;
}

namespace engine {
namespace {

constexpr std::size_t kLargestAnswer = 32 << 20;

// The transfer library and its tree are opened by the first worker, off the main thread, not with the game.
struct Curl {
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_reset) easyReset = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// Null when the library is missing: every request then goes unanswered, as if no server took it.
const Curl* curlLibrary() {
    // Runs once, on first use, and a failure is remembered as well: the library is not tried
    // again.
    static const Curl* const instance = []() -> const Curl* {
        LateLibrary library("libcurl.so.4");
        auto table = std::make_unique<Curl>();
        library.find(table->easyInit, "curl_easy_init");
        library.find(table->easyCleanup, "curl_easy_cleanup");
        library.find(table->easyReset, "curl_easy_reset");
        library.find(table->easySetopt, "curl_easy_setopt");
        library.find(table->easyPerform, "curl_easy_perform");
        library.find(table->easyGetinfo, "curl_easy_getinfo");
        library.find(table->slistAppend, "curl_slist_append");
        library.find(table->slistFreeAll, "curl_slist_free_all");
        // A single missing function rejects the whole table. A complete one is never freed, and
        // its pointers outlast `library`, which does not close its handle.
        return library.usable() ? table.release() : nullptr;
    }();
    return instance;
}

struct Settings {
    long connectSeconds = 10;
    long readSeconds = 20;
    std::string certificateFile;
    std::shared_future<std::string> origin;  // none for the address as it is
};

// A request as the worker sees it: plain data, since counted objects belong to the main thread.
struct Transfer {
    // A copy made in send, so later changes to the client's settings leave queued transfers alone.
    Settings settings;
    bool post;
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    std::function<void(HttpResponse)> answer;
};

std::string withOrigin(const std::string& url, const std::string& origin) {
    const std::size_t scheme = url.find("://");
    if (origin.empty() || scheme == std::string::npos) return url;
    const std::size_t path = url.find('/', scheme + 3);
    return path == std::string::npos ? origin : origin + url.substr(path);
}

std::size_t collect(char* data, std::size_t, std::size_t count, void* body) {
    auto& text = *static_cast<std::string*>(body);
    // curl takes a count other than the one it passed as a write error, so an answer over 32 MiB
    // fails as a whole instead of arriving cut.
    if (text.size() + count > kLargestAnswer) return 0;
    text.append(data, count);
    return count;
}

int abortWhenStopping(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::stop_token*>(stop)->stop_requested();
}

// Empty when asked to stop first.
std::string awaitOrigin(const std::shared_future<std::string>& origin, const std::stop_token& stop) {
    constexpr std::chrono::milliseconds kPatience{20};
    // A future cannot be woken by a stop token, so the wait is cut into slices of 20 ms with a
    // look at the token between them.
    while (origin.wait_for(kPatience) != std::future_status::ready) {
        if (stop.stop_requested()) return {};
    }
    return origin.get();
}

HttpResponse perform(const Curl& lib, CURL* curl, const Transfer& transfer, const std::stop_token& stop) {
    HttpResponse response;
    const Settings& settings = transfer.settings;
    const std::string origin = settings.origin.valid() ? awaitOrigin(settings.origin, stop) : std::string();
    // An override that yields nothing leaves the request unanswered; it does not fall back to the
    // request's own address.
    if (settings.origin.valid() && origin.empty()) return {};
    // A header name without a value removes curl's own header, so a larger post does not wait for
    // the server's go-ahead before its body.
    curl_slist* headers = lib.slistAppend(nullptr, "Expect:");
    for (const std::string& header : transfer.headers) headers = lib.slistAppend(headers, header.c_str());

    // Clears the previous transfer's options, such as a post body, but keeps open connections for
    // reuse.
    lib.easyReset(curl);
    lib.easySetopt(curl, CURLOPT_URL, withOrigin(transfer.url, origin).c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    lib.easySetopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1");
    lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    // Keeps curl from using signals for its timeouts, which would not suit a process with several
    // threads.
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectSeconds);
    // Limits the whole transfer, connecting included: with 10 and 20, a connection that takes 8
    // seconds leaves 12 for the rest.
    lib.easySetopt(curl, CURLOPT_TIMEOUT, settings.readSeconds);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, collect);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &response.body);
    // curl calls the progress function, and with it the check for a stop, only when this is off.
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, &stop);
    if (!settings.certificateFile.empty()) {
        lib.easySetopt(curl, CURLOPT_CAINFO, settings.certificateFile.c_str());
        // Otherwise curl's default certificate directory would still count beside the file.
        lib.easySetopt(curl, CURLOPT_CAPATH, nullptr);
    }
    if (transfer.post) {
        lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        // curl does not copy this buffer, so transfer.body must stay untouched until easyPerform
        // returns. The explicit size lets it contain zero bytes.
        lib.easySetopt(curl, CURLOPT_POSTFIELDS, transfer.body.data());
    }

    // A status such as 404 is still an answer and keeps its code and body; a failed transfer drops
    // whatever had been collected.
    const bool answered = lib.easyPerform(curl) == CURLE_OK;
    lib.slistFreeAll(headers);
    if (!answered) return {};
    long code = 0;
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    response.code = static_cast<int>(code);
    return response;
}

}  // namespace

// The mutex guards the queue; settings, held and thread are touched only by the thread that calls
// the client.
struct HttpClient::Worker {
    Settings settings;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<Transfer> queue;
    // Declared after the mutex, wake and queue, so it is destroyed before them: its destructor
    // asks for a stop and joins while serve can still use them.
    std::jthread thread;
    bool held = false;

    void serve(const std::stop_token& stop) {
        const Curl* const lib = curlLibrary();
        const auto cleanup = [lib](CURL* handle) { lib->easyCleanup(handle); };
        // unique_ptr skips its deleter for a null handle, so cleanup never reaches through a null
        // lib.
        const std::unique_ptr<CURL, decltype(cleanup)> curl(lib ? lib->easyInit() : nullptr, cleanup);
        std::unique_lock lock(mutex);
        // On a stop the wait still returns true if transfers are queued, hence the second test;
        // they stay in the queue.
        while (wake.wait(lock, stop, [this] { return !queue.empty(); }) && !stop.stop_requested()) {
            Transfer transfer = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            HttpResponse response = curl ? perform(*lib, curl.get(), transfer, stop) : HttpResponse();
            // Failures are posted too, because only the answer lowers m_pending and releases the
            // request.
            scheduler().post(
                [answer = std::move(transfer.answer), response = std::move(response)] { answer(response); });
            lock.lock();
        }
    }

    void enqueue(Transfer transfer) {
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(transfer));
            wake.notify_one();
        }
        if (!held) start();
    }

    void start() {
        if (!thread.joinable()) thread = std::jthread([this](const std::stop_token& stop) { serve(stop); });
    }
};

HttpClient::HttpClient() : m_worker(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) {
    // Retained by hand: a smart pointer in the callback would be copied and destroyed on the worker.
    request->retain();
    ++m_pending;
    const auto answer = [this, request](HttpResponse response) {
        --m_pending;
        response.request = request;
        if (request->onResponse) request->onResponse(response);
        request->release();
    };
    if (m_responder) {
        // Posted rather than called, so that onResponse does not run inside send, just as with the
        // worker.
        scheduler().post([answer, request, responder = m_responder] { answer(responder(*request)); });
    } else {
        m_worker->enqueue({m_worker->settings, request->method == HttpRequest::Method::Post, request->url,
                           request->headers, request->body, answer});
    }
}

void HttpClient::setTimeouts(int connectSeconds, int readSeconds) {
    m_worker->settings.connectSeconds = connectSeconds;
    m_worker->settings.readSeconds = readSeconds;
}

void HttpClient::setTrustedCertificate(std::string pemFile) {
    m_worker->settings.certificateFile = std::move(pemFile);
}

void HttpClient::setOriginOverride(std::string origin) {
    // Wrapped in a future, an empty origin would make perform give up on every request; here it
    // means no override.
    if (origin.empty()) {
        m_worker->settings.origin = {};
        return;
    }
    std::promise<std::string> known;
    known.set_value(std::move(origin));
    setOriginOverride(known.get_future().share());
}

void HttpClient::setOriginOverride(std::shared_future<std::string> origin) {
    m_worker->settings.origin = std::move(origin);
}

void HttpClient::setResponder(std::function<HttpResponse(const HttpRequest&)> responder) {
    m_responder = std::move(responder);
}

void HttpClient::holdRequests() {
    m_worker->held = true;
}

void HttpClient::releaseRequests() {
    if (!std::exchange(m_worker->held, false)) return;
    const std::lock_guard lock(m_worker->mutex);
    // Without waiting work the thread, and with it the transfer library, is not started.
    if (!m_worker->queue.empty()) m_worker->start();
}

void HttpClient::shutDown() {
    // Assigning an empty jthread asks the old one to stop and joins it. Transfers still queued
    // stay there, and a later start serves them.
    m_worker->thread = {};
}

HttpClient& http() {
    static auto* instance = new HttpClient();
    return *instance;
}

}  // namespace engine
