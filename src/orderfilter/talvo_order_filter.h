/// The filter between a browser and the download of an order: every byte passes unchanged, and the end of the
/// document starts the order's program. One thread uses it.
#pragma once

#include "orderfilter/order.h"
#include "platform/com/internet_protocol.h"

#include <atomic>

namespace orderfilter {

/// Living objects and locks, which keep the module loaded.
std::atomic<int>& ModuleUses();

class TalvoOrderFilterPP final : public com::IInternetProtocol, public com::IInternetProtocolSink {
public:
    using HRESULT = com::HRESULT;

    static HRESULT Create(com::IUnknown* outer, com::GUID id, void** object);

    HRESULT QueryInterface(com::GUID id, void** object) override { return m_controller.QueryInterface(id, object); }
    unsigned AddRef() override { return m_controller.AddRef(); }
    unsigned Release() override { return m_controller.Release(); }

    HRESULT Start(const char* url, IInternetProtocolSink* sink, com::IInternetBindInfo* bindInfo, unsigned flags,
                  const com::PROTOCOLFILTERDATA* filterData) override;
    HRESULT Continue(com::PROTOCOLDATA* data) override;
    HRESULT Abort(HRESULT reason, unsigned options) override;
    HRESULT Terminate(unsigned options) override;
    HRESULT Suspend() override { return com::E_NOTIMPL; }
    HRESULT Resume() override { return com::E_NOTIMPL; }

    /// Every read after the end of the document fails.
    HRESULT Read(char* buffer, std::size_t size, std::size_t& count) override;
    HRESULT Seek(std::int64_t, unsigned, std::uint64_t&) override { return com::E_NOTIMPL; }
    HRESULT LockRequest(unsigned) override { return com::S_OK; }
    HRESULT UnlockRequest() override { return com::S_OK; }

    HRESULT Switch(com::PROTOCOLDATA* data) override;
    HRESULT ReportProgress(unsigned status, const char* text) override;
    HRESULT ReportData(unsigned flags, std::size_t progress, std::size_t total) override;
    HRESULT ReportResult(HRESULT result, unsigned error, const char* text) override;

    /// Starts the program that the quoted order names, with the rest of the order as its one argument, and does not
    /// wait for it.
    static void LaunchOrder(std::string_view quoted);

private:
    /// The filter's own identity and count. When it is part of an outer object, only that object sees this one.
    class Identity final : public com::IUnknown {
    public:
        explicit Identity(TalvoOrderFilterPP& filter) : m_filter(filter) {}

        HRESULT QueryInterface(com::GUID id, void** object) override;
        unsigned AddRef() override { return ++m_references; }
        unsigned Release() override;

    private:
        TalvoOrderFilterPP& m_filter;
        unsigned m_references = 0;
    };

    explicit TalvoOrderFilterPP(com::IUnknown* outer);
    ~TalvoOrderFilterPP();

    Identity m_identity{*this};
    com::IUnknown& m_controller;
    com::ComPtr<IInternetProtocolSink> m_sink;
    com::ComPtr<IInternetProtocol> m_source;
    OrderText m_order;
    bool m_launched = false;
};

}  // namespace orderfilter
