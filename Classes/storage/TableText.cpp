/*
 * Turns records into the table text of a cloud save and back. encode() proves its own result by
 * decoding it, because a value holding a marker would shift the columns or rows.
 */
#include "storage/TableText.h"

#include "config/TextUtil.h"

namespace table_text {
namespace {

constexpr std::string_view kOpen = "<<";
constexpr std::string_view kSeparator = "|-";
constexpr std::string_view kClose = ">>";

}  // namespace

bool canCarry(std::string_view value) {
    return !text::contains(value, kSeparator) && !text::contains(value, kClose);
}

std::optional<std::string> encode(const std::vector<Record>& records) {
    std::string encoded;
    for (const Record& record : records) encoded.append(kOpen).append(text::join(record, kSeparator)).append(kClose);
    // This also refuses a record of one empty value: it becomes "<<>>", which decode() skips. A
    // last value ending in ">" fails too, since its ">" is taken for part of the closing mark.
    if (decode(encoded) != records) return std::nullopt;
    return encoded;
}

std::vector<Record> decode(std::string_view text) {
    std::vector<Record> records;
    for (auto start = text.find(kOpen); start != std::string_view::npos; start = text.find(kOpen)) {
        text.remove_prefix(start + kOpen.size());
        // Without a closing mark the body runs to the end of the text.
        const std::string_view body = text.substr(0, text.find(kClose));
        if (!body.empty()) records.push_back(text::split(body, kSeparator));
        text.remove_prefix(body.size());
    }
    return records;
}

bool isWhole(std::string_view text) {
    return text.empty() || (text.starts_with(kOpen) && text.ends_with(kClose));
}

}  // namespace table_text
