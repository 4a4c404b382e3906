// A list that cannot grow reports it, stays as it was and passes the failure on.
#include "base/service.h"
#include "core/error_manager.h"
#include "core/lista.h"
#include "support/refusing_allocator.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// While set, every allocation through the global operators fails.
bool g_starved = false;

}  // namespace

bool AllocationRefused(std::size_t /*size*/)
{
    return g_starved;
}

namespace partora {
namespace {

class Reports : public ErrorManager {
public:
    void Report(ErrorArea area, std::string_view code, std::string_view className, std::string_view method) override
    {
        // Recording must not itself depend on the starved allocator.
        const bool starved = std::exchange(g_starved, false);
        reports.push_back(std::to_string(static_cast<int>(area)) + " " + std::string(code) + " " +
                          std::string(className) + " " + std::string(method));
        g_starved = starved;
    }
    std::vector<std::string> reports;
};

TEST(ListaMemory, AnInsertionWithoutMemoryIsReportedAndLeavesTheListAsItWas)
{
    Reports errors;
    const Provide<ErrorManager> providing{errors};
    Lista<int> list;
    list.InsertEnd(std::make_unique<int>(1));
    const int* first = list.GetFirst();

    struct Case {
        const char* method;
        void (*insert)(Lista<int>&, std::unique_ptr<int>, const int*);
    };
    const Case cases[] = {
        {"InsertEnd()", [](Lista<int>& l, std::unique_ptr<int> e, const int*) { l.InsertEnd(std::move(e)); }},
        {"InsertTop()", [](Lista<int>& l, std::unique_ptr<int> e, const int*) { l.InsertTop(std::move(e)); }},
        {"InsertAfter()",
         [](Lista<int>& l, std::unique_ptr<int> e, const int* after) { l.InsertAfter(std::move(e), after); }},
        {"InsertAfter()",
         [](Lista<int>& l, std::unique_ptr<int> e, const int* after) { l.InsertAfter(after, std::move(e)); }},
        // With nothing to follow, the element goes to the top by way of that insertion.
        {"InsertTop()",
         [](Lista<int>& l, std::unique_ptr<int> e, const int*) { l.InsertAfter(std::move(e), nullptr); }},
    };
    for (const Case& item : cases) {
        errors.reports.clear();
        auto element = std::make_unique<int>(2);
        g_starved = true;
        bool failed = false;
        try {
            item.insert(list, std::move(element), first);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        g_starved = false;
        EXPECT_TRUE(failed) << item.method;
        EXPECT_THAT(errors.reports, testing::ElementsAre(std::string("0 EC_MEMORYFAULT Lista ") + item.method));
        EXPECT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.GetFirst(), first);
    }
    EXPECT_EQ(list.InsertEnd(std::make_unique<int>(3)), 2);
}

}  // namespace
}  // namespace partora
