#include "server/Ledger.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

namespace server {
namespace {

constexpr char kLedgerFile[] = "/paid-orders.txt";
constexpr char kLoginsFile[] = "/channel-logins.txt";

// Appends one line and puts it on the disk, with the file's name when this made the file.
bool appendLine(const std::string& serverFolder, const char* name, const std::string& text) {
    std::error_code ignored;
    std::filesystem::create_directories(serverFolder, ignored);
    const std::string path = serverFolder + name;
    const bool isNew = !std::filesystem::exists(path, ignored);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return false;
    bool recorded = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(file) == 0;
    recorded = ::close(file) == 0 && recorded;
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
    return appendLine(serverFolder, kLedgerFile, line.str());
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

bool recordLogin(const std::string& serverFolder, const std::string& account, const std::string& token) {
    std::ostringstream line;
    line << std::quoted(account) << ' ' << digestOf(token) << '\n';
    return appendLine(serverFolder, kLoginsFile, line.str());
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
