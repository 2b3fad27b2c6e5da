#pragma once

#include <gmock/gmock.h>

#include "net/Envelope.h"
#include "net/MessageTags.h"
#include "net/NetworkManager.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tests/support/GameFixture.h"

// A player in the castle with a user id, and a server that says what the test tells it to. Other tags get no answer.
class ServerFixture : public GameFixture {
protected:
    struct Request {
        std::string tag;
        std::string url;
        std::string bytes;
    };

    ServerFixture() {
        engine::http().setResponder([this](const engine::HttpRequest& request) {
            m_requests.push_back({request.tag, request.url, request.body});
            return m_answers.contains(request.tag) ? m_answers.at(request.tag) : engine::HttpResponse{};
        });
        KeyValueDAO::saveValue(key::kServerUid, "u1");
        KeyValueDAO::saveValue(key::kServerUidSecret, "secret of u1");
        startInCastle();
        client();
        settle();
        m_requests.clear();
    }

    static NetworkManager& client() { return *NetworkManager::sharedInstance(); }
    static PlayerManager& player() { return *PlayerManager::sharedInstance(); }
    static int gems() { return player().getResource(enumResourceType::Gem); }
    static void settle() { step(8); }

    void answer(const std::string& tag, const std::string& json) {
        m_answers[tag] = {.code = 200, .body = envelope::seal(json)};
    }
    // Hands the text to the tag's parser by way of a real request.
    void hear(const std::string& tag, const std::string& json) {
        answer(tag, json);
        client().sendPBMessage(tag, "{}");
        settle();
        m_answers.erase(tag);
    }
    std::vector<std::string> sent(const std::string& tag) const {
        std::vector<std::string> bodies;
        for (const Request& request : m_requests) {
            if (request.tag == tag) bodies.push_back(*envelope::open(request.bytes));
        }
        return bodies;
    }

    std::map<std::string, engine::HttpResponse> m_answers;
    std::vector<Request> m_requests;
};
