#pragma once

#include <string>

class CastleUIManager;
class ConfigManager;
class DropsManager;
class ItemGOManager;
class MapManager;
class NetworkManager;
class PlayerManager;
class StringManager;
class TutorialManager;

// The services that live as long as the process, each by one short name. Include the service's own header to call it.
namespace services {

CastleUIManager& ui();
PlayerManager& profile();
ItemGOManager& inventory();
ConfigManager& config();
StringManager& strings();
MapManager& mapModel();
DropsManager& drops();
TutorialManager& lessons();
NetworkManager& server();

void playSound(const std::string& name);

}  // namespace services
