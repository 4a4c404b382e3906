#include "orderfilter/talvo_order_filter.h"

namespace orderfilter {

using namespace com;

namespace {

template <class Interface>
HRESULT HandOut(Interface* interface, void** object)
{
    interface->AddRef();
    *object = interface;
    return S_OK;
}

}  // namespace

std::atomic<int>& ModuleUses()
{
    static std::atomic<int> uses;
    return uses;
}

TalvoOrderFilterPP::TalvoOrderFilterPP(com::IUnknown* outer) : m_controller(outer ? *outer : m_identity)
{
    ++ModuleUses();
}

TalvoOrderFilterPP::~TalvoOrderFilterPP()
{
    --ModuleUses();
}

HRESULT TalvoOrderFilterPP::Create(com::IUnknown* outer, GUID id, void** object)
{
    *object = nullptr;
    if (outer && id != com::IUnknown::kId)
        return CLASS_E_NOAGGREGATION;
    const ComPtr<com::IUnknown> identity(&(new TalvoOrderFilterPP(outer))->m_identity);
    return identity->QueryInterface(id, object);
}

HRESULT TalvoOrderFilterPP::Identity::QueryInterface(GUID id, void** object)
{
    if (id == IUnknown::kId)
        return HandOut<IUnknown>(this, object);
    if (id == IInternetProtocol::kId || id == IInternetProtocolRoot::kId)
        return HandOut<IInternetProtocol>(&m_filter, object);
    if (id == IInternetProtocolSink::kId)
        return HandOut<IInternetProtocolSink>(&m_filter, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

unsigned TalvoOrderFilterPP::Identity::Release()
{
    const unsigned left = --m_references;
    if (left == 0)
        delete &m_filter;
    return left;
}

HRESULT TalvoOrderFilterPP::Start(const char*, IInternetProtocolSink* sink, IInternetBindInfo*, unsigned flags,
                                  const PROTOCOLFILTERDATA* filterData)
{
    if (!(flags & PI_FILTER_MODE) || !filterData || !filterData->protocol)
        return E_INVALIDARG;
    m_source = ComPtr(filterData->protocol);
    m_sink = ComPtr(sink);
    m_order = {};
    return S_OK;
}

HRESULT TalvoOrderFilterPP::Read(char* buffer, std::size_t size, std::size_t& count)
{
    count = 0;
    if (!m_source)
        return E_FAIL;
    const HRESULT result = m_source->Read(buffer, size, count);
    if (m_launched)
        return INET_E_DOWNLOAD_FAILURE;
    m_order.Append({buffer, std::min(count, size)});
    if (result == S_FALSE) {
        // Before, since the browser may read again while a message box is up.
        m_launched = true;
        LaunchOrder(m_order.GetQuoted());
    }
    return result;
}

HRESULT TalvoOrderFilterPP::Continue(PROTOCOLDATA* data)
{
    return m_source ? m_source->Continue(data) : E_FAIL;
}

HRESULT TalvoOrderFilterPP::Abort(HRESULT reason, unsigned options)
{
    return m_source ? m_source->Abort(reason, options) : E_FAIL;
}

HRESULT TalvoOrderFilterPP::Terminate(unsigned options)
{
    m_sink = ComPtr<IInternetProtocolSink>();
    return m_source ? m_source->Terminate(options) : E_FAIL;
}

HRESULT TalvoOrderFilterPP::Switch(PROTOCOLDATA* data)
{
    return m_sink ? m_sink->Switch(data) : E_FAIL;
}

HRESULT TalvoOrderFilterPP::ReportProgress(unsigned status, const char* text)
{
    return m_sink ? m_sink->ReportProgress(status, text) : E_FAIL;
}

HRESULT TalvoOrderFilterPP::ReportData(unsigned flags, std::size_t progress, std::size_t total)
{
    return m_sink ? m_sink->ReportData(flags, progress, total) : E_FAIL;
}

HRESULT TalvoOrderFilterPP::ReportResult(HRESULT result, unsigned error, const char* text)
{
    return m_sink ? m_sink->ReportResult(result, error, text) : E_FAIL;
}

}  // namespace orderfilter
