/*
 * Opens a connection from the settings of an ini file and sends statements over it one at a time.
 * Query, Cells and Insert share Run, which sets m_failed at the first failure and sends nothing
 * from then on; nothing here clears the flag. InTransaction builds on that: a failure inside the
 * work also holds back COMMIT, and the rollback follows.
 */
#include "analysis/store/database.h"

#include "base/directories.h"
#include "base/ini.h"

#include <mysql.h>

#include <algorithm>
#include <iterator>

namespace partora::analysis {

namespace {

// The user interface waits for the server, so it must not wait for ever.
constexpr unsigned kConnectSeconds = 5;
constexpr unsigned kAnswerSeconds = 60;

struct Settings {
    std::string host;
    std::string user;
    std::string password;
    std::string database;
    std::string socket;
};

Settings ReadDBSettings()
{
    const IniFile file = IniFile::Read(ConfigDir() / "talvodb.ini");
    const auto get = [&](std::string_view key) { return file.Get("settings", key); };
    return {get("host"), get("user"), get("password"), get("database"), get("socket")};
}

/// Read at the first connection of the process: a change of the file takes effect at the next start.
const Settings& DBSettings()
{
    static const Settings settings = ReadDBSettings();
    return settings;
}

// An empty setting becomes null, on which the client library falls back to its own default, such
// as the local host.
const char* OrDefault(const std::string& setting)
{
    return setting.empty() ? nullptr : setting.c_str();
}

}  // namespace

Database::Database() : m_handle(mysql_init(nullptr), mysql_close)
{
    const Settings& settings = DBSettings();
    MYSQL* handle = m_handle.get();
    // Without a database name no connection is tried: it could succeed with nothing selected, and
    // IsConnected would answer true.
    if (!handle || settings.database.empty())
        return;

    const unsigned noLocalFiles = 0;
    mysql_options(handle, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "latin1");
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &kConnectSeconds);
    mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &kAnswerSeconds);
    mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &kAnswerSeconds);
    m_connected =
        mysql_real_connect(handle, OrDefault(settings.host), OrDefault(settings.user), OrDefault(settings.password),
                           settings.database.c_str(), 0, OrDefault(settings.socket), 0) != nullptr;
}

std::string Database::Quote(std::string_view text) const
{
    if (!m_connected || text.empty())
        return "''";
    // Room for an escape before each byte, and for the closing zero that the library writes:
    // "it's" has 4 bytes, gets a buffer of 9 and is cut to the 5 used.
    std::string escaped(2 * text.size() + 1, '\0');
    escaped.resize(mysql_real_escape_string(m_handle.get(), escaped.data(), text.data(), text.size()));
    return "'" + escaped + "'";
}

Database::Answer Database::Run(const std::string& statement, std::string_view nullCell)
{
    MYSQL* handle = m_handle.get();
    if (!m_connected || m_failed || mysql_real_query(handle, statement.data(), statement.size()) != 0) {
        m_failed = true;
        return {};
    }

    const std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> result(mysql_store_result(handle), mysql_free_result);
    // Null stands both for a statement that answers no rows and for a failure; the error number
    // tells them apart. ~0ULL is the library's mark for an error, not a count of rows.
    if (!result) {
        m_failed = mysql_errno(handle) != 0;
        return {{}, false, !m_failed && mysql_affected_rows(handle) > 0 && mysql_affected_rows(handle) != ~0ULL};
    }
    Answer answer{{}, true, false};
    while (const MYSQL_ROW cells = mysql_fetch_row(result.get())) {
        // A cell may contain zero bytes, so its length comes from the library and not from a
        // terminator.
        const unsigned long* lengths = mysql_fetch_lengths(result.get());
        Row& row = answer.rows.emplace_back();
        for (unsigned column = 0; column < mysql_num_fields(result.get()); ++column)
            row.push_back(cells[column] ? std::string(cells[column], lengths[column]) : std::string(nullCell));
    }
    if (mysql_errno(handle) != 0) {
        m_failed = true;
        return {};
    }
    return answer;
}

std::vector<Database::Row> Database::Query(const std::string& statement)
{
    return Run(statement, "").rows;
}

std::vector<std::string> Database::Cells(const std::string& statement)
{
    Answer answer = Run(statement, "NULL");
    if (!answer.hasRows)
        return answer.changed ? std::vector<std::string>(1) : std::vector<std::string>();
    std::vector<std::string> cells;
    for (Row& row : answer.rows)
        std::ranges::move(row, std::back_inserter(cells));
    return cells;
}

std::uint64_t Database::Insert(const std::string& statement)
{
    Query(statement);
    // The library keeps the key of the latest statement only, so it is read before another is
    // sent.
    return m_failed ? 0 : mysql_insert_id(m_handle.get());
}

bool Database::InTransaction(const std::function<bool()>& work)
{
    Query("START TRANSACTION");
    if (!work())
        m_failed = true;
    // Not sent once m_failed is set, be it by a statement or by the work's false answer. The flag
    // outlasts the rollback, so this object sends nothing afterwards.
    Query("COMMIT");
    if (m_failed && m_connected)
        mysql_rollback(m_handle.get());
    return !m_failed;
}

}  // namespace partora::analysis
