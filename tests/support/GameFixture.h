#pragma once

#include "host/ChannelStandIn.h"
#include "host/DesktopJava.h"
#include "tests/support/EngineFixture.h"

// For tests of the rules: the undrawn engine with the built tables, English texts and the shared pictures loaded, an
// empty save open, and a bare layer as the main scene. The clock follows the steps. No profile is loaded: call
// PlayerManager::loadDisk() or startInCastle() for that.
class GameFixture : public EngineFixture {
protected:
    GameFixture();
    ~GameFixture() override;

    // The profile of a new game that skipped the tutorial.
    static void startInCastle();
    // Every picture of a group of config/LoadingInfo.plist, such as "castle" or "battle".
    static void loadGroup(const std::string& group);
    static engine::Layer* screen();

    host::ChannelStandIn m_channel;
    host::DesktopJava m_java{m_channel};
};
