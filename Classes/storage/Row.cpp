/*
 * Finds a column's text by name, and parses numbers from it at each call.
 */
#include "storage/Row.h"

#include "config/TextUtil.h"

const std::string& Row::text(const std::string& column) const {
    // Static, because the caller gets a reference that outlives the call.
    static const std::string kAbsent;
    const auto value = m_values.find(column);
    return value == m_values.end() ? kAbsent : value->second;
}

int Row::integer(const std::string& column) const {
    return text::toInt(text(column));
}

float Row::real(const std::string& column) const {
    return text::toFloat(text(column));
}
