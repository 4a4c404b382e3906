/// A real database server in the user folders of a test, for a scope.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace partora::analysis {

class PrivateDatabase {
public:
    PrivateDatabase()
    {
        Start();
        // The pipe also closes when the test crashes, so no server is left behind.
        m_keeper = popen("cat; '" ANALYSIS_DB_SCRIPT "' stop", "we");
    }
    ~PrivateDatabase() { pclose(m_keeper); }
    PrivateDatabase(const PrivateDatabase&) = delete;
    PrivateDatabase& operator=(const PrivateDatabase&) = delete;

    static void Start()
    {
        if (std::system("'" ANALYSIS_DB_SCRIPT "' start") != 0)
            throw std::runtime_error("the database server did not start");
    }

private:
    std::FILE* m_keeper;
};

}  // namespace partora::analysis
