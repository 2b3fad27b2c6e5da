#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

struct HttpRequest;

struct HttpResponse {
    static constexpr int kNoAnswer = -1;

    HttpRequest* request = nullptr;  // the very object that was sent
    int code = kNoAnswer;
    std::string body;

    bool succeeded() const { return code >= 200 && code < 300; }
};

// A request can be built, held, and sent later or dropped.
struct HttpRequest final : Object {
    enum class Method { Get, Post };

    static HttpRequest* create() { return construct<HttpRequest>(); }

    Method method = Method::Post;
    std::string url;
    std::string tag;
    std::vector<std::string> headers;
    std::string body;
    std::function<void(const HttpResponse&)> onResponse;
};

// Sends from a worker, in order, and answers on the main thread in a later step. Certificates are always verified.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();

    void send(HttpRequest* request);
    void setTimeouts(int connectSeconds, int readSeconds);
    int getPendingCount() const { return m_pending; }

    // --- For the host and for tests
    void setTrustedCertificate(std::string pemFile);  // in place of the system's authorities
    // Sends every request to this "https://host:port" whatever host its address names; empty for none.
    void setOriginOverride(std::string origin);
    // The same for an origin that is not known yet: requests wait for it, and go unanswered if it comes empty.
    void setOriginOverride(std::shared_future<std::string> origin);
    // Answers in place of the network, still in a later step; an empty one brings the network back.
    void setResponder(std::function<HttpResponse(const HttpRequest&)> responder);
    // Until releaseRequests(), what is sent over the network waits, in the order it was sent, and the transfer library
    // is not opened: loading its tree beside the window's would hold the first picture up.
    void holdRequests();
    void releaseRequests();
    void shutDown();

private:
    struct Worker;

    std::unique_ptr<Worker> m_worker;
    std::function<HttpResponse(const HttpRequest&)> m_responder;
    int m_pending = 0;
};

HttpClient& http();

}  // namespace engine
