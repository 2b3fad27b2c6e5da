#include "server/Ledger.h"

#include <filesystem>
#include <fstream>
#include <iomanip>

namespace server {
namespace {

constexpr char kLedgerFile[] = "/paid-orders.txt";

}  // namespace

bool recordPayment(const std::string& serverFolder, const PaidOrder& order) {
    std::error_code ignored;
    std::filesystem::create_directories(serverFolder, ignored);
    std::ofstream file(serverFolder + kLedgerFile, std::ios::app);
    file << std::quoted(order.orderId) << ' ' << std::quoted(order.productId) << ' ' << std::quoted(order.account)
         << std::endl;
    return file.good();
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
