/*
 * Offers the game one shared client: callers start an exchange with a request method and read the
 * result from a getter once its notification arrives. The private parsers, chosen by tag, fill the
 * state that those getters expose, so a getter gives the last known value and not a fresh one.
 * Requests that need the user id share one waiting list, which depends on the user info exchange.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/http/Http.h"
#include "net/ServerRecords.h"

class HeroData;
class NetWorkLoop;

// Every exchange with the game server. A request returns at once; its answer is parsed on a later frame and announced
// by a notification. Creating the client reads the save, so it must be open by then.
class NetworkManager {
public:
    using Heroes = engine::RefVector<HeroData>;

    // The first call also starts the choice of server; later calls only return the same object.
    static NetworkManager* sharedInstance();

    // Response handlers capture the address of this object, so it must not be copied.
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // ---- The envelope ----
    // Most kinds of request wait until the user id is known. `baseOverride` names another server than the current one.
    void sendPBMessage(const std::string& tag, const std::string& json, const std::string& baseOverride = {});
    void testEncrypt();
    // Combines the test switch with the server's own flag, so use this rather than getIsTestReview
    // to decide what to show.
    bool isReviewing() const;
    bool getIsTestReview() const { return m_isTestReview; }
    void setIsTestReview(bool review) { m_isTestReview = review; }

    // ---- Choice of server. The three base addresses are build settings. ----
    const std::string& getIpAddress() const { return m_ipAddress; }
    // Affects requests built from now on. One that already waits for the user id keeps its
    // address.
    void setIpAddress(const std::string& base) { m_ipAddress = base; }
    std::string getServerID() const;  // "cn", "us" or "test"
    void selectIPAddress(const std::string& base);
    void changeIpAddress();
    static std::string getURLByCountryCode();
    // A plain comparison of text: a base that differs only by a trailing slash does not match.
    bool IsRouteSelected(const std::string& base) const { return base == m_ipAddress; }
    bool IsRouteOK(const std::string& base) const;
    int GetRouteLag(const std::string& base) const;  // milliseconds
    void requestPing(const std::string& base = {});
    void trySelectSeverPing();
    void pingSelectServer();
    void RefreshPing();
    // Takes the same path as a ping that got no answer.
    void onDelayCallback() { selectServerTimeout(); }
    bool isSelectingServer() const { return m_isSelectingServer; }
    bool isCheckingServer() const { return m_isCheckingServer; }
    bool getJustPingOK() const { return m_justPingOK; }
    void testPingUrl(const std::string& url);
    // True once a request tagged with the probe address has been answered, unless the setter has
    // cleared it since.
    bool getIsCanPingGoogle() const { return m_canReachProbe; }
    void setIsCanPingGoogle(bool reached) { m_canReachProbe = reached; }

    // ---- Purchases: goods are delivered only when the server confirms the payment ----
    void requestVanishLoop(const std::string& orderId, const std::string& productId, int timeoutSeconds,
                           const std::string& extraInfo = {});
    void stopVanishLoop();
    // NetWorkLoop calls this for every check, so it runs about once a second while an order is
    // watched.
    void requestIPAorVanish(const std::string& orderId, const std::string& productId);
    void tryMakeupLoss();
    void requestOrder();
    void requestQuickOrder();
    void requestIPA(const std::string& receipt, bool isGoogle, const std::string& signature);
    void reportOrderBug(const std::string& orderId, const std::string& productId);
    // Refers to the live list, so copy what must outlast a change to it.
    const std::vector<OrderItem>& getOrderItems() const { return m_orderItems; }
    void saveOrderInfoToDisk() const;
    void loadOrderInfoFromDisk();

    // ---- Gift codes and the rewards that wait for the castle ----
    void requestReedem(const std::string& code);
    void requestReedemComplete(const std::string& redeemCode);
    // Appends the rewards, stores the list and posts "MSG_Redeem_Succeed".
    void addPendingRewards(const std::vector<redeemData>& rewards);
    // Whoever changes the list calls saveRedeemInfoToDisk afterwards.
    std::vector<redeemData>& getRedeemList() { return m_redeemList; }
    void saveRedeemInfoToDisk() const;
    void loadRedeemInfoFromDisk();

    // ---- Server day and notices ----
    void requestDateTime(int purchase = 0);
    void requestNotice(const std::string& name);
    void requestNotices();
    static std::string getCurrentDateTime();  // yyyymmdd; "0" before the first answer
    bool getIsAllowVideo() const { return m_isAllowVideo; }
    // The next "video" notice with a number other than 0 overrides this.
    void setIsAllowVideo(bool allowed) { m_isAllowVideo = allowed; }
    const std::string& getBlacklistStr() const { return m_blacklistStr; }

    // ---- Leaderboards and user info ----
    void requestAfterLogin();
    // sendPBMessage calls this whenever a request cannot yet be proved, so it may be called many
    // times before one answer arrives.
    void trySendMyUserInfo();
    void setMyUserInfo(const std::string& name, const std::string& id, int level, int cost, const Heroes& heroes,
                       int tower);
    void requestRankListData(enumRankType type, int from, int to);
    const std::vector<rankData>& getRankLines(enumRankType type) const { return board(type).lines; }
    const rankData& getMyRankData(enumRankType type) const { return board(type).own; }
    // Null beyond the lines received so far. A pointer holds until the board's next answer.
    const rankData* getRankDataInfoFromMap(unsigned index) const { return rankLine(enumRankType::Battle, index); }
    const rankData* getRankDataTreasureInfoFromMap(unsigned index) const {
        return rankLine(enumRankType::Discovery, index);
    }
    const rankData* getRankDataTowerInfoFromMap(unsigned index) const { return rankLine(enumRankType::Tower, index); }
    void clearRankCache();
    void setRobotRankData();

    // ---- Cloud save ----
    void saveDBFileCloud(const std::string& databasePath);
    void loadDBFileCloud();
    bool isUnlockCloudSave() const { return m_cloud.unlocked; }
    // Gives the same value as isUnlockCloudSave; keep the two in step.
    bool getIsUnlockCloudSave() const { return m_cloud.unlocked; }
    // The server's answers set both counts. Sending an upload or a download does not lower them.
    int getCloudLeftSaveCount() const { return m_cloud.uploadsLeft; }
    int getCloudLeftLoadCount() const { return m_cloud.downloadsLeft; }
    const std::string& getPrevSaveTime() const { return m_cloud.savedAt; }
    std::string getCloudSaveTime() const;  // the same, or words that say there is no copy
    // Back to the defaults: locked, nothing left to upload or download, and no time of saving.
    void clearCloudSaveInfo() { m_cloud = {}; }

    // ---- Feedback and minor reports ----
    void submitFeedbackData(const std::string& userName, const std::string& userId, int discovery, int cost,
                            const std::string& content, int diamond, int buyDiamond, const Heroes& heroes);
    void requestRefreshVideo();
    void refreshVideo();
    void refreshOneVideo();
    void reportGamleInfo(int times, int gold, const std::string& refresh, const std::string& gains);

private:
    // Only declared here. The fields and the table of tags stay in NetworkManager.cpp, so a new
    // kind of request changes this header only if it needs its own method.
    struct Message;
    struct Route {
        std::int64_t sentAt = 0;
        int lag = 0;
        bool answered = false;
    };
    struct Board {
        std::vector<rankData> lines;
        rankData own;
    };
    // An answer that says locked leaves the counts and the time at their old values, so look at
    // `unlocked` before relying on them.
    struct CloudState {
        bool unlocked = false;
        int uploadsLeft = 0;
        int downloadsLeft = 0;
        std::string savedAt;
    };

    NetworkManager();
    // Private, so that outside code cannot delete the shared client.
    ~NetworkManager();

    // The envelope
    static const Message* findMessage(const std::string& tag);
    static bool hasUserId();
    // Stricter than hasUserId: the secret must be known as well.
    static bool canProveUserId();
    // Call it only when the id and the secret are known: it adds the proof to each request without
    // testing for them again.
    void releaseWaitingRequests();
    void failWaitingRankRequests();
    // Fills in everything but the body, which the caller must set before sending.
    engine::HttpRequest* generateRequest(const std::string& tag, const std::string& url);
    void onHttpRequestCompleted(const engine::HttpResponse& response);
    void onRequestFailed(const engine::HttpResponse& response);
    bool messageHandler(const engine::HttpResponse& response);

    // Choice of server
    void selectServerIP();
    void reportWhenFirstSelect();
    void pingBothServers();
    void recordPing(const std::string& url, bool replace);
    bool haveBothAnswered() const;
    const Route* findRoute(const std::string& base) const;
    void onPingComing(const std::string& url);
    void selectServerTimeout();
    void selectOne();
    // Runs after onPingComing, which has already been given the address that answered.
    void parseJsonStringPING(const std::string& content);

    // Purchases
    void parseJsonStringOrder(const std::string& content);
    void parseJsonStringVanish(const std::string& content);
    void parseJsonStringIPA(const std::string& content);
    void purchaseConfirm(const std::string& orderId, const std::string& productId);
    void onReceivedCheckGoods(const std::string& orderId, const std::string& productId);
    void requestIPAComplete(const std::string& orderId);

    // Rewards, day and notices
    void parseJsonStringReedem(const std::string& content);
    void parseJsonStringDateTime(const std::string& content);
    void parseJsonStringVersion(const std::string& content);

    // Leaderboards
    const Board& board(enumRankType type) const { return m_boards[static_cast<std::size_t>(type)]; }
    const rankData* rankLine(enumRankType type, unsigned index) const;
    void parseJsonStringRank(const std::string& content, enumRankType type);
    // The table's parsers take a single string, so the board becomes a template argument:
    // parseBoard<enumRankType::Tower> then fits the same pointer type as the others.
    template <enumRankType Type>
    void parseBoard(const std::string& content) {
        parseJsonStringRank(content, Type);
    }
    void parseJsonStringUserInfo(const std::string& content);

    // Cloud save and reports
    void tryGetCloudSaveInfo(const rapidjson::Value& answer);
    void parseJsonStringSaveDBFile(const std::string& content);
    void parseJsonStringLoadDBFile(const std::string& content);
    void parseJsonStringFeedback(const std::string& content);
    void parseJsonStringShareStatus(const std::string& content);

    // The base without a path. The paths in the table begin with a slash, so this should not end
    // with one.
    std::string m_ipAddress;
    // Bodies in this list are still plain JSON; they get their proof and are sealed on release.
    engine::RefVector<engine::HttpRequest> m_uidWaitingRequests;
    // Cleared when the user info exchange fails, so that the next request can start a new one.
    bool m_userInfoPending = false;

    std::map<std::string, Route> m_routes;
    bool m_isSelectingServer = false;
    bool m_isCheckingServer = false;
    bool m_isRefreshingPing = false;
    bool m_justPingOK = false;
    bool m_canReachProbe = false;

    std::vector<OrderItem> m_orderItems;
    // Held here, so the loop outlives its stay on a screen and serves the next order too.
    engine::RefPtr<NetWorkLoop> m_netWorkLoop;
    std::vector<redeemData> m_redeemList;

    // Each entry has a line break before it, the first included: the notice "a|b" is kept as
    // "\na\nb".
    std::string m_blacklistStr;
    bool m_isAllowVideo = false;
    // Notices only switch this on; the number 0 is ignored and does not mean off.
    bool m_isServerReview = false;
    // Kept apart from the server's flag, so that turning the test switch off brings the server's
    // choice back.
    bool m_isTestReview = false;

    // Indexed by the numeric value of enumRankType, which must therefore stay within 0 to 2. A
    // fourth board needs a larger array.
    std::array<Board, 3> m_boards;
    CloudState m_cloud;
};
