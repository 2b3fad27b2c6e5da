/*
 * Copies the save to the server and back as one JSON member per database table, named after the
 * table. Uploads and downloads share isAccepted, which shows any refusal to the player, and each
 * parser updates m_cloud before it posts the notice that redraws the screen. The schema's table
 * list drives both directions, so a table added there travels both ways.
 */
#include "app/GameVersion.h"
#include "app/Messages.h"
#include "config/StringManager.h"
#include "net/MessageTags.h"
#include "net/NetworkManager.h"
#include "net/RequestParts.h"
#include "storage/DBManager.h"
#include "storage/Schema.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kUnknownFault = 3;

// By the server's status, from 1. The last two take its message.
constexpr const char* kRefusalTexts[] = {"tips_cloud_locked", "tips_left_time_not_engouh", "tips_cloud_save_unknow",
                                         "tips_cloud_not_cooldown", "tips_cloud_version_limit"};

std::string cloudText(const char* key) {
    return StringManager::sharedInstance()->getExtendLocalStr(key);
}

// Status 4 picks the fourth text, at index 3. A status outside 1 to 5 goes to kit::report, and a
// text that is missing from the strings shows nothing.
void reportCloudSaveError(int status, const std::string& message) {
    if (status < 1 || status > std::ssize(kRefusalTexts)) {
        kit::report(formatText("reportCloudSaveError unhandle case! %d %s", status, message));
    } else if (const std::string format = cloudText(kRefusalTexts[status - 1]); !format.empty()) {
        kit::toast(formatText(format, message));
    }
}

// Shows a refusal. An answer without a status is a success.
bool isAccepted(const rapidjson::Value& answer) {
    if (!answer.IsObject()) return false;
    // A status of another type, such as "2" in quotes, would read as absent and so pass for
    // success. It is turned into the unknown fault instead.
    const bool isUnreadable = hasMember(answer, "status") && !answer["status"].IsInt();
    const int status = isUnreadable ? kUnknownFault : tryGetIntFromJS(answer, "status");
    if (status != 0) reportCloudSaveError(status, tryGetStringFromJS(answer, "error_msg"));
    return status == 0;
}

}  // namespace

// Fed from the date answer, which carries the cloud figures along.
void NetworkManager::tryGetCloudSaveInfo(const rapidjson::Value& answer) {
    m_cloud.unlocked = tryGetBoolFromJS(answer, "save_file_unlock");
    if (!m_cloud.unlocked) return;
    m_cloud.uploadsLeft = tryGetIntFromJS(answer, "upload_count");
    m_cloud.downloadsLeft = tryGetIntFromJS(answer, "download_count");
    m_cloud.savedAt = tryGetStringFromJS(answer, "save_file_upload_at");
}

std::string NetworkManager::getCloudSaveTime() const {
    return m_cloud.savedAt.empty() ? cloudText("tips_cloud_save_null") : m_cloud.savedAt;
}

// The path only proves that a save exists; what is sent comes from DBManager's tables.
void NetworkManager::saveDBFileCloud(const std::string& databasePath) {
    if (!files::exists(databasePath)) return kit::report("not exist file");
    DBManager::TableTexts tables;
    // A copy that could not be read back must not replace the one on the server.
    if (!DBManager::getInstance()->getTableStr(tables)) return reportCloudSaveError(kUnknownFault, "");

    JsonObject body;
    body.add("identity", request::accountId()).add("device_id", request::userId());
    // The braces pick the overload for double and reject a conversion that would lose precision.
    body.add("version", double{game_version::number()}).add("os", request::kPlatform);
    for (const schema::Table& table : schema::kTables) body.add(table.name, tables[table.name]);
    sendPBMessage(http_tag::kUpload, body.str());
}

// A refused upload leaves the count and the time as they were.
void NetworkManager::parseJsonStringSaveDBFile(const std::string& content) {
    const auto answer = parseJson(content);
    if (!isAccepted(answer)) return;
    m_cloud.uploadsLeft = tryGetIntFromJS(answer, "upload_count");
    m_cloud.savedAt = tryGetStringFromJS(answer, "save_file_upload_at");
    kit::toast(cloudText("tips_data_upload"));
    notifications().post(msg::kUpdateCloudDbUi);
}

void NetworkManager::loadDBFileCloud() {
    JsonObject body;
    body.add("identity", request::accountId()).add("version", double{game_version::number()});
    sendPBMessage(http_tag::kDownload, body.add("os", request::kPlatform).add("device_id", request::userId()).str());
}

void NetworkManager::parseJsonStringLoadDBFile(const std::string& content) {
    const auto answer = parseJson(content);
    if (!isAccepted(answer)) return;
    // The server has counted the download, whether or not the copy proves usable.
    m_cloud.downloadsLeft = tryGetIntFromJS(answer, "download_count");
    DBManager::TableTexts tables;
    // Each table of the schema gets an entry, even if the answer lacks it, so judging completeness
    // is left to createDBByTable.
    for (const schema::Table& table : schema::kTables) tables[table.name] = tryGetStringFromJS(answer, table.name);
    const bool isRebuilt = DBManager::getInstance()->createDBByTable(tables);
    notifications().post(isRebuilt ? msg::kDbIsDownload : msg::kDbDownloadFailed);
    // Posted after a failed rebuild too, because the download count has changed either way.
    notifications().post(msg::kUpdateCloudDbUi);
}
