/// A connection to the MariaDB server that "talvodb.ini" names. Texts pass as Latin-1 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct st_mysql;

namespace partora::analysis {

class Database {
public:
    using Row = std::vector<std::string>;

    Database();

    /// False also when the database could not be selected.
    bool IsConnected() const { return m_connected; }
    /// After the first statement that fails, none is sent any more.
    bool HasFailed() const { return m_failed; }

    /// The text as a string literal. Every text in a statement goes through here.
    std::string Quote(std::string_view text) const;
    /// No rows when it fails. A null cell is empty.
    std::vector<Row> Query(const std::string& statement);
    /// Every cell of every row, row after row, a null cell as "NULL". A statement that answers no rows gives one
    /// empty entry when it changed a row, and nothing otherwise. Nothing when it fails.
    std::vector<std::string> Cells(const std::string& statement);
    /// The key of the new row; 0 when it fails.
    std::uint64_t Insert(const std::string& statement);

    /// All of `work` takes effect, or none: none when one of its statements fails, or it answers false.
    [[nodiscard]] bool InTransaction(const std::function<bool()>& work);

private:
    struct Answer {
        std::vector<Row> rows;
        bool hasRows = false;
        bool changed = false;
    };
    Answer Run(const std::string& statement, std::string_view nullCell);

    std::unique_ptr<st_mysql, void (*)(st_mysql*)> m_handle;
    bool m_connected = false;
    bool m_failed = false;
};

}  // namespace partora::analysis
