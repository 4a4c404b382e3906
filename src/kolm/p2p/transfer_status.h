/// How far a file transfer has come, for whoever watches it from another thread.
#pragma once

#include "kolm/p2p/threads.h"

#include <cstdint>
#include <string>

namespace kolm {

class TransferStatus {
public:
    virtual ~TransferStatus() = default;

    virtual std::int32_t GetFileLength() const = 0;
    /// The file's name as the receiver stores it, or its path on the offering side.
    virtual std::string GetFileName() const = 0;
    virtual std::int32_t GetBytesDone() const = 0;
    /// The dotted address of the offering peer on the receiving side, the receiving peer's address on the other.
    virtual std::string GetPeer() const = 0;
};

/// The four readings, each guarded on its own, so that a reader never waits for a piece of the file.
class TransferProgress : public TransferStatus {
public:
    std::int32_t GetFileLength() const override { return m_length.Get(); }
    std::string GetFileName() const override { return m_name.Get(); }
    std::int32_t GetBytesDone() const override { return m_done.Get(); }
    std::string GetPeer() const override { return m_peer.Get(); }

protected:
    void Begin(std::string peer, std::string name)
    {
        m_peer.Set(std::move(peer));
        m_name.Set(std::move(name));
    }
    void SetFileName(std::string name) { m_name.Set(std::move(name)); }
    void SetFileLength(std::int32_t length)
    {
        m_length.Set(length);
        m_done.Set(0);
    }
    void AddBytesDone(std::size_t bytes) { m_done.Set(m_done.Get() + static_cast<std::int32_t>(bytes)); }

private:
    GuardedValue<std::int32_t> m_length{0};
    GuardedValue<std::string> m_name;
    GuardedValue<std::int32_t> m_done{0};
    GuardedValue<std::string> m_peer;
};

}  // namespace kolm
