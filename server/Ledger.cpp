#include "server/Ledger.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace server {
namespace {

constexpr char kLedgerFile[] = "/paid-orders.txt";

}  // namespace

// The game delivers what this says was paid, so the line is on the disk before the payment is reported, and so is the
// file's name when this made the file.
bool recordPayment(const std::string& serverFolder, const PaidOrder& order) {
    std::error_code ignored;
    std::filesystem::create_directories(serverFolder, ignored);
    const std::string path = serverFolder + kLedgerFile;
    const bool isNew = !std::filesystem::exists(path, ignored);
    std::ostringstream line;
    line << std::quoted(order.orderId) << ' ' << std::quoted(order.productId) << ' ' << std::quoted(order.account)
         << '\n';
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return false;
    const std::string text = line.str();
    bool recorded = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(file) == 0;
    recorded = ::close(file) == 0 && recorded;
    if (recorded && isNew) {
        const int folder = ::open(serverFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        recorded = folder >= 0 && ::fsync(folder) == 0;
        if (folder >= 0) ::close(folder);
    }
    return recorded;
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

}  // namespace server
