#pragma once

#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

// One row of a query's result. Every value is text; NULL and a missing column read as empty text or 0.
class Row {
public:
    Row() = default;
    Row(std::initializer_list<std::pair<const std::string, std::string>> values) : m_values(values) {}

    const std::string& text(const std::string& column) const;
    int integer(const std::string& column) const;
    float real(const std::string& column) const;

    void set(const std::string& column, std::string value) { m_values[column] = std::move(value); }
    bool empty() const { return m_values.empty(); }

private:
    std::map<std::string, std::string> m_values;
};

// Element 0 is the header, which maps each column to its own name; the data follow. A failed query gives no element.
using RowList = std::vector<Row>;

// The rows after the header. Keep the list in a variable while walking them.
inline std::span<const Row> dataRows(const RowList& rows) {
    return rows.empty() ? std::span<const Row>() : std::span(rows).subspan(1);
}
std::span<const Row> dataRows(RowList&&) = delete;

// A value bound to a "?" of a statement.
using SqlValue = std::variant<int, double, std::string>;
using SqlValues = std::vector<SqlValue>;
