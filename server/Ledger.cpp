#include "server/Ledger.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

namespace server {
namespace {

constexpr char kLedgerFile[] = "/paid-orders.txt";
constexpr char kLoginsFile[] = "/channel-logins.txt";
constexpr std::size_t kLoginsKept = 2;

// The channel's records are not the game's files, and go past whatever the game's own writes meet.
enum class Write { After, InPlace };

// Puts the text on the disk, after what the file holds or in its place, and with it the file's name when this made
// the file. In its place, it is written beside and renamed.
bool record(const std::string& serverFolder, const char* name, const std::string& text, Write how) {
    std::error_code ignored;
    std::filesystem::create_directories(serverFolder, ignored);
    const std::string path = serverFolder + name;
    const std::string written = how == Write::After ? path : path + ".new";
    const bool isNew = how == Write::InPlace || !std::filesystem::exists(path, ignored);
    const int flags = how == Write::After ? O_APPEND : O_TRUNC;
    const int file = ::open(written.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (file < 0) return false;
    bool recorded = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(file) == 0;
    recorded = ::close(file) == 0 && recorded && (written == path || ::rename(written.c_str(), path.c_str()) == 0);
    if (recorded && isNew) {
        const int folder = ::open(serverFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        recorded = folder >= 0 && ::fsync(folder) == 0;
        if (folder >= 0) ::close(folder);
    }
    return recorded;
}

}  // namespace

std::string digestOf(const std::string& secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(secret.data(), secret.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
        hex += "0123456789abcdef"[digest[i] >> 4], hex += "0123456789abcdef"[digest[i] & 15];
    return hex;
}

// The game delivers what this says was paid, so the line is on the disk before the payment is reported, and so is the
// file's name when this made the file.
bool recordPayment(const std::string& serverFolder, const PaidOrder& order) {
    std::ostringstream line;
    line << std::quoted(order.orderId) << ' ' << std::quoted(order.productId) << ' ' << std::quoted(order.account)
         << '\n';
    return record(serverFolder, kLedgerFile, line.str(), Write::After);
}

std::vector<PaidOrder> readPayments(const std::string& serverFolder) {
    std::vector<PaidOrder> orders;
    std::ifstream file(serverFolder + kLedgerFile);
    for (PaidOrder order;
         file >> std::quoted(order.orderId) >> std::quoted(order.productId) >> std::quoted(order.account);) {
        orders.push_back(order);
    }
    return orders;
}

// The game logs in at each start, online or not, and each login has a token of its own. Only the latest of each
// account is worth keeping, and the one before it for the requests that are still on their way with it: the record
// stays as small as the accounts are few, however often the game is started.
bool recordLogin(const std::string& serverFolder, const std::string& account, const std::string& token) {
    std::vector<std::pair<std::string, std::string>> logins;
    std::ifstream file(serverFolder + kLoginsFile);
    for (std::string named, recorded; file >> std::quoted(named) >> recorded;) logins.emplace_back(named, recorded);
    logins.emplace_back(account, digestOf(token));
    std::map<std::string, std::size_t> later;  // of each account, its logins after the one looked at
    std::vector<bool> isKept(logins.size());
    for (std::size_t login = logins.size(); login-- > 0;) isKept[login] = later[logins[login].first]++ < kLoginsKept;
    std::ostringstream kept;
    for (std::size_t login = 0; login < logins.size(); ++login) {
        if (isKept[login]) kept << std::quoted(logins[login].first) << ' ' << logins[login].second << '\n';
    }
    return record(serverFolder, kLoginsFile, kept.str(), Write::InPlace);
}

std::string accountOfLogin(const std::string& serverFolder, const std::string& token) {
    if (token.empty()) return {};
    const std::string digest = digestOf(token);
    std::ifstream file(serverFolder + kLoginsFile);
    for (std::string account, recorded; file >> std::quoted(account) >> recorded;) {
        if (recorded == digest && !account.empty()) return account;
    }
    return {};
}

bool isChannelAccount(const std::string& serverFolder, const std::string& account) {
    if (account.empty()) return false;
    std::ifstream file(serverFolder + kLoginsFile);
    for (std::string named, recorded; file >> std::quoted(named) >> recorded;) {
        if (named == account) return true;
    }
    return false;
}

}  // namespace server
