#pragma once

#include <map>

#include "engine/java/Java.h"

namespace host {

class ChannelStandIn;

// Answers the game's calls to a phone's Java side. A desktop has every permission, no cut-out and no adverts.
class DesktopJava final : public engine::JavaVm {
public:
    using Value = decltype(engine::JavaResult::value);

    explicit DesktopJava(ChannelStandIn& channel);

    engine::JavaResult callStatic(const engine::JavaCall& call) override;
    // `method` is "Class.name".
    void setAnswer(const std::string& method, Value value) { m_answers[method] = std::move(value); }

private:
    ChannelStandIn& m_channel;
    std::map<std::string, Value> m_answers;
};

}  // namespace host
