// The test plays the browser: it finds the filter through the registry, and reads orders through it.
#include "base/directories.h"
#include "base/text.h"
#include "platform/com/internet_protocol.h"
#include "platform/com/registry.h"

#include <gmock/gmock.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace com;
using namespace partora;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kFilterKey = "PROTOCOLS\\Filter\\text/talvoorder";
constexpr std::string_view kOpenCommand = "tdfclearheader\\shell\\open\\command";

/// Both neighbours of the filter: the download of one document, and the browser's sink.
struct Browser final : IInternetProtocol, IInternetProtocolSink {
    HRESULT QueryInterface(GUID, void**) override { return Note("QueryInterface"); }
    unsigned AddRef() override { return ++references; }
    unsigned Release() override { return --references; }

    HRESULT Start(const char*, IInternetProtocolSink*, IInternetBindInfo*, unsigned, const PROTOCOLFILTERDATA*) override
    {
        return Note("Start");
    }
    HRESULT Continue(PROTOCOLDATA*) override { return Note("Continue"); }
    HRESULT Abort(HRESULT, unsigned) override { return Note("Abort"); }
    HRESULT Terminate(unsigned) override { return Note("Terminate"); }
    HRESULT Suspend() override { return Note("Suspend"); }
    HRESULT Resume() override { return Note("Resume"); }
    HRESULT Seek(std::int64_t, unsigned, std::uint64_t&) override { return Note("Seek"); }
    HRESULT LockRequest(unsigned) override { return Note("LockRequest"); }
    HRESULT UnlockRequest() override { return Note("UnlockRequest"); }
    HRESULT Switch(PROTOCOLDATA*) override { return Note("Switch"); }
    HRESULT ReportProgress(unsigned, const char* text) override { return Note(text); }
    HRESULT ReportData(unsigned, std::size_t, std::size_t) override { return Note("ReportData"); }
    HRESULT ReportResult(HRESULT, unsigned, const char* text) override { return Note(text); }

    HRESULT Read(char* buffer, std::size_t size, std::size_t& count) override
    {
        count = document.copy(buffer, size);
        document.erase(0, count);
        return document.empty() ? S_FALSE : E_PENDING;
    }

    HRESULT Note(const char* call)
    {
        calls.push_back(call);
        return S_OK;
    }

    std::string document;
    unsigned references = 0;
    std::vector<std::string> calls;
};

class OrderFilter : public testing::Test {
protected:
    OrderFilter()
    {
        std::filesystem::remove_all(ConfigDir());
        EXPECT_EQ(Call("DllRegisterServer"), S_OK);
        SetMessageBoxHandler([this](const auto& text, const auto& caption) { boxes.push_back(caption + "|" + text); });
        Configure(bin.GetPath());

        // Each program adds its name and its arguments to the log, in one write.
        for (const char* name : {"Zandrovel", "Quellmark", "Brisquon.exe", "editor", "my editor", "my editor.exe"}) {
            EXPECT_TRUE(WriteFile(bin / name, "#!/bin/sh\necho \"${0##*/} $#[$1]\" >> \"${0%/*}/log\"\n"));
            permissions(bin / name, std::filesystem::perms::owner_all);
        }
    }

    ~OrderFilter() override { SetMessageBoxHandler({}); }

    static HRESULT Call(const char* entry)
    {
        static void* const module = dlopen(FILTER_MODULE, RTLD_NOW);
        return reinterpret_cast<HRESULT (*)()>(dlsym(module, entry))();
    }

    static void Configure(const std::string& folder)
    {
        EXPECT_TRUE(WriteFile(ConfigDir() / "talvodb.ini",
                              "[directories]\nbin=" + folder + "\n[applications]\nzudaviroruv=editor\n"));
    }

    static void RegisterEditor(const std::string& command)
    {
        Registry registry;
        registry.Set(kOpenCommand, Registry::kDefault, command);
        EXPECT_TRUE(registry.Save());
    }

    template <class Interface>
    static HRESULT Create(ComPtr<Interface>& object, IUnknown* outer = nullptr)
    {
        return CoCreateInstance(Registry().Get(kFilterKey, "CLSID"), outer, Interface::kId, object.Put());
    }

    /// The browser reads it in pieces of the given size.
    static void Download(const std::string& document, std::size_t pieceSize = 5)
    {
        Browser browser;
        browser.document = document;
        const PROTOCOLFILTERDATA data{&browser};
        ComPtr<IInternetProtocol> filter;
        ASSERT_EQ(Create(filter), S_OK);
        ASSERT_EQ(filter->Start("order", &browser, nullptr, PI_FILTER_MODE, &data), S_OK);

        std::string shown;
        std::vector<char> piece(pieceSize);
        std::size_t count = 0;
        HRESULT result = E_PENDING;
        while (result == E_PENDING) {
            result = filter->Read(piece.data(), piece.size(), count);
            shown.append(piece.data(), count);
        }
        EXPECT_EQ(result, S_FALSE);
        EXPECT_EQ(shown, document);
        EXPECT_EQ(filter->Read(piece.data(), piece.size(), count), INET_E_DOWNLOAD_FAILURE);
    }

    /// A program that should not have started shows up in this log or in the next.
    void ExpectStart(const std::string& document, const std::string& line, std::size_t pieceSize = 5)
    {
        Download(document, pieceSize);
        m_expectedLog += line + '\n';
        const auto log = [this] { return ReadFile(bin / "log").value_or(""); };
        for (int waited = 0; waited < 3000 && log().size() < m_expectedLog.size(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(log(), m_expectedLog);
    }

    TemporaryFolder bin;
    std::vector<std::string> boxes;

private:
    std::string m_expectedLog;
};

TEST_F(OrderFilter, StartsTheOrdersProgramOnceWithOneArgument)
{
    const std::pair<std::string, std::string> cases[] = {
        {"LDreadheader a \"b\" c", "Quellmark 1[a 'b' c]"},
        {"LDreadheader", "Quellmark 1[]"},
        {"LDdownload 17", "Zandrovel 1[ 17]"},
        {"lddownload 17", "Brisquon.exe 1[lddownload 17]"},
        {"ab\0cdefg"s, "Brisquon.exe 1[abefg]"},
        {"\"; Zandrovel $(Quellmark) `id` *", "Brisquon.exe 1['; Zandrovel $(Quellmark) `id` *]"},
        {"", "Brisquon.exe 1[]"},
    };
    for (const auto& [document, started] : cases)
        ExpectStart(document, started);
    // A zero byte ends the text of its chunk of 32 bytes, which the browser's pieces do not change.
    const std::string padded = "LDdownload x\0"s + std::string(19, '-') + "tail";
    ExpectStart(padded, "Zandrovel 1[ xtail]", 64);
    EXPECT_THAT(boxes, IsEmpty());
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child is left to be reaped";
}

TEST_F(OrderFilter, PrefersTheRegisteredEditor)
{
    const std::string fallback = "BinPath|" + (bin / "editor").string();
    ExpectStart("LDtalvoeditor x.tdf", "editor 1[x.tdf]");
    RegisterEditor("");
    ExpectStart("LDtalvoeditor", "editor 1[]");
    RegisterEditor("/absent/editor %1");
    Download("LDtalvoeditor y");
    RegisterEditor('"' + (bin / "my editor").string() + "\" --open \"%1.tdf\"");
    ExpectStart("LDtalvoeditor z", "my editor 1[z]");
    RegisterEditor((bin / "my editor.exe").string() + " %1");
    ExpectStart("LDtalvoeditor w", "my editor.exe 1[w]");
    EXPECT_THAT(boxes, ElementsAre("|Failed RegOpenKey", fallback, "|Filed RegEnumValue", fallback,
                                   "|Failed to start:\n(/absent/editor) \"/absent/editor\" y"));
}

TEST_F(OrderFilter, StartsNothingFromTheWorkingFolder)
{
    const Path before = std::filesystem::current_path();
    current_path(bin.GetPath());
    for (const char* folder : {"", "."}) {
        Configure(folder);
        Download("LDdownload");
        Download("LDtalvoeditor");
    }
    // The box names the editor as the settings give it, though it does not start.
    EXPECT_THAT(boxes, ElementsAre("|Failed RegOpenKey", "BinPath|/editor", "|Failed RegOpenKey", "BinPath|./editor"));
    RegisterEditor("editor");
    Download("LDtalvoeditor");
    current_path(before);

    Configure(bin / "");
    ExpectStart("last", "Brisquon.exe 1[last]");
}

TEST_F(OrderFilter, PassesCallsOnWhileItHoldsItsNeighbours)
{
    Browser browser;
    const PROTOCOLFILTERDATA data{&browser}, noData;
    {
        ComPtr<IInternetProtocol> filter;
        ComPtr<IInternetProtocolSink> sink;
        ASSERT_EQ(Create(filter), S_OK);
        ASSERT_EQ(filter->QueryInterface(IInternetProtocolSink::kId, sink.Put()), S_OK);
        EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);
        EXPECT_EQ(filter->Start("", &browser, nullptr, 0, &data), E_INVALIDARG);
        EXPECT_EQ(filter->Start("", &browser, nullptr, PI_FILTER_MODE, &noData), E_INVALIDARG);
        EXPECT_EQ(filter->Continue(nullptr), E_FAIL);
        EXPECT_EQ(browser.references, 0U);

        filter->Start("", &browser, nullptr, PI_FILTER_MODE, &data);
        std::uint64_t position = 0;
        EXPECT_EQ(filter->Suspend(), E_NOTIMPL);
        EXPECT_EQ(filter->Resume(), E_NOTIMPL);
        EXPECT_EQ(filter->Seek(0, 0, position), E_NOTIMPL);
        EXPECT_EQ(filter->UnlockRequest(), S_OK);
        EXPECT_EQ(filter->LockRequest(0), S_OK);
        filter->Continue(nullptr);
        filter->Abort(E_FAIL, 0);
        sink->Switch(nullptr);
        sink->ReportProgress(0, "progress");
        sink->ReportData(0, 1, 2);
        sink->ReportResult(S_OK, 0, "result");
        filter->Terminate(0);
        EXPECT_EQ(sink->ReportData(0, 2, 2), E_FAIL);
        EXPECT_EQ(browser.references, 1U);
    }
    EXPECT_THAT(browser.calls,
                ElementsAre("Continue", "Abort", "Switch", "progress", "ReportData", "result", "Terminate"));
    EXPECT_EQ(browser.references, 0U);
    EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
}

TEST_F(OrderFilter, CanBePartOfAnOuterObject)
{
    Browser browser;
    IInternetProtocol* const outer = &browser;
    ComPtr<IUnknown> inner;
    ComPtr<IInternetProtocol> filter;
    EXPECT_EQ(Create(filter, outer), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(Create(inner, outer), S_OK);
    ASSERT_EQ(inner->QueryInterface(IInternetProtocol::kId, filter.Put()), S_OK);
    EXPECT_EQ(browser.references, 1U);
}

TEST_F(OrderFilter, DescribesItselfAndRegistersItsTypes)
{
    const ModuleResources* resources = GetModuleResources(FILTER_MODULE);
    ASSERT_TRUE(resources);
    EXPECT_EQ(std::tuple(resources->String(100), resources->String(101), resources->description),
              std::tuple("TalvoOrderFilter", "", "TalvoOrderFilter Module"));
    EXPECT_THAT(resources->version, ElementsAre(1, 0, 0, 1));
    const TypeLibrary& types = resources->typeLibrary;
    for (const auto& [type, name, help, id] :
         {std::tuple{types.library, "TalvoOrderFilterLib", "TalvoOrderFilter 1.0 Type Library",
                     "{61ABD99B-E8CD-4956-A9F5-A942D1184C4C}"},
          {types.coclass, "TalvoOrderFilterPP", "TalvoOrderFilterPP Class", "{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}"},
          {types.defaultInterface, "ITalvoOrderFilterPP", "ITalvoOrderFilterPP Interface",
           "{69079755-0685-4504-A0A9-8CFD44F4D64C}"}})
        EXPECT_EQ(std::tuple(type.name, type.help, type.id), std::tuple(name, help, id));
    EXPECT_EQ(types.version, "1.0");

    const Registry registry;
    const std::string classKey = "CLSID\\{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}";
    for (const auto& [key, name, value] : {
             std::tuple{"TalvoOrderFilter.TalvoOrderFilterPP.1"s, "@", "TalvoOrderFilterPP Class"s},
             {"TalvoOrderFilter.TalvoOrderFilterPP.1\\CLSID", "@", "{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}"},
             {"TalvoOrderFilter.TalvoOrderFilterPP", "@", "TalvoOrderFilterPP Class"},
             {"TalvoOrderFilter.TalvoOrderFilterPP\\CLSID", "@", "{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}"},
             {classKey + "\\VersionIndependentProgID", "@", "TalvoOrderFilter.TalvoOrderFilterPP"},
             {classKey + "\\InprocServer32", "@", std::filesystem::absolute(FILTER_MODULE)},
             {"PROTOCOLS\\Filter\\text/talvoorder", "@", "TalvoOrderFilter MIME Filter"},
             {"PROTOCOLS\\Filter\\text/talvoorder", "CLSID", "{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}"},
         })
        EXPECT_EQ(registry.Get(key, name), value) << key;
    EXPECT_TRUE(registry.ValuesOf(classKey + "\\Programmable"));
    for (const auto& [key, value] : {
             std::pair{"TypeLib\\{61ABD99B-E8CD-4956-A9F5-A942D1184C4C}\\1.0"s, "TalvoOrderFilter 1.0 Type Library"s},
             {"TypeLib\\{61ABD99B-E8CD-4956-A9F5-A942D1184C4C}\\1.0\\0\\win32",
              std::filesystem::absolute(FILTER_MODULE)},
             {"Interface\\{69079755-0685-4504-A0A9-8CFD44F4D64C}", "ITalvoOrderFilterPP Interface"},
             {"Interface\\{69079755-0685-4504-A0A9-8CFD44F4D64C}\\TypeLib", "{61ABD99B-E8CD-4956-A9F5-A942D1184C4C}"},
             {"CLSID\\{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}", "TalvoOrderFilterPP Class"},
             {"CLSID\\{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}\\TypeLib", "{61ABD99B-E8CD-4956-A9F5-A942D1184C4C}"},
         })
        EXPECT_EQ(registry.Get(key), value) << key;
}

TEST_F(OrderFilter, RegisteringAgainRewritesTheClassAndKeepsWhatElseItsNamesHold)
{
    const std::string classKey = "CLSID\\{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}";
    {
        Registry registry;
        registry.Set("TalvoOrderFilter.TalvoOrderFilterPP", "Note", "kept");
        registry.Set(classKey, "Note", "dropped");
        ASSERT_TRUE(registry.Save());
    }
    EXPECT_EQ(Call("DllRegisterServer"), S_OK);
    const Registry registry;
    EXPECT_EQ(registry.Get("TalvoOrderFilter.TalvoOrderFilterPP", "Note"), "kept");
    EXPECT_EQ(registry.Get("TalvoOrderFilter.TalvoOrderFilterPP\\CurVer"), "TalvoOrderFilter.TalvoOrderFilterPP.1");
    EXPECT_EQ(registry.Get(classKey, "Note"), "");
    EXPECT_EQ(registry.Get(classKey + "\\ProgID"), "TalvoOrderFilter.TalvoOrderFilterPP.1");
}

TEST_F(OrderFilter, UnregistersItselfAndNothingElse)
{
    EXPECT_EQ(Registry().Get("clsid\\{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}\\InprocServer32", "ThreadingModel"),
              "Apartment");
    RegisterEditor("/bin/editor");
    EXPECT_EQ(Call("DllUnregisterServer"), S_OK);
    EXPECT_EQ(ReadFile(ConfigDir() / "classes.reg"), "[tdfclearheader\\shell\\open\\command]\n@=/bin/editor\n");
    ComPtr<IUnknown> object;
    EXPECT_EQ(Create(object), REGDB_E_CLASSNOTREG);
}

}  // namespace
