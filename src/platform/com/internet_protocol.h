/// How a browser reads a document from the protocol that downloads it, and how a filter stands between the two: it is
/// a protocol to the browser and a sink to the download.
#pragma once

#include "platform/com/com.h"

namespace com {

/// Passed between protocol and sink; a filter only hands them on.
struct PROTOCOLDATA;
struct IInternetBindInfo;

struct IInternetProtocol;

/// A flag of `Start`: the protocol is to filter another one.
constexpr unsigned PI_FILTER_MODE = 0x2;

struct PROTOCOLFILTERDATA {
    /// The protocol that downloads the document.
    IInternetProtocol* protocol = nullptr;
};

struct IInternetProtocolSink : IUnknown {
    static constexpr GUID kId = "IInternetProtocolSink";

    virtual HRESULT Switch(PROTOCOLDATA* data) = 0;
    virtual HRESULT ReportProgress(unsigned status, const char* text) = 0;
    virtual HRESULT ReportData(unsigned flags, std::size_t progress, std::size_t total) = 0;
    virtual HRESULT ReportResult(HRESULT result, unsigned error, const char* text) = 0;
};

struct IInternetProtocolRoot : IUnknown {
    static constexpr GUID kId = "IInternetProtocolRoot";

    virtual HRESULT Start(const char* url, IInternetProtocolSink* sink, IInternetBindInfo* bindInfo, unsigned flags,
                          const PROTOCOLFILTERDATA* filterData) = 0;
    virtual HRESULT Continue(PROTOCOLDATA* data) = 0;
    virtual HRESULT Abort(HRESULT reason, unsigned options) = 0;
    virtual HRESULT Terminate(unsigned options) = 0;
    virtual HRESULT Suspend() = 0;
    virtual HRESULT Resume() = 0;
};

struct IInternetProtocol : IInternetProtocolRoot {
    static constexpr GUID kId = "IInternetProtocol";

    /// `S_FALSE` at the end of the document, `E_PENDING` while more is still to come.
    virtual HRESULT Read(char* buffer, std::size_t size, std::size_t& count) = 0;
    virtual HRESULT Seek(std::int64_t distance, unsigned origin, std::uint64_t& position) = 0;
    virtual HRESULT LockRequest(unsigned options) = 0;
    virtual HRESULT UnlockRequest() = 0;
};

}  // namespace com
