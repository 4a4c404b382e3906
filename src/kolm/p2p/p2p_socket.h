/// One IPv4 socket. No operation waits beyond its deadline.
#pragma once

#include "kolm/p2p/address.h"
#include "kolm/p2p/threads.h"

#include <utility>

namespace kolm {

/// Diagnostics show the numbers of Windows Sockets, so that they read alike on every member's machine.
enum SocketError : int {
    kSocketOk = 0,
    kStopped = 10004,
    kWouldBlock = 10035,
    kNotASocket = 10038,
    kTooLong = 10040,
    kAddressInUse = 10048,
    kConnectionReset = 10054,
    kTimedOut = 10060,
    kRefused = 10061,
};

struct Datagram {
    Endpoint source;
    std::string bytes;
};

class P2PSocket {
public:
    P2PSocket() = default;
    P2PSocket(P2PSocket&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    P2PSocket& operator=(P2PSocket&& other) noexcept;
    ~P2PSocket() { Close(); }

    SocketError OpenUdp();
    /// The port of a stream socket can be bound again while its last connections are still dying.
    SocketError OpenTcp();
    /// For a connection that leaves from the given address, by which peers recognise the sender.
    SocketError OpenTcpFrom(IPv4 local);
    void Close();

    SocketError Bind(Endpoint local);
    SocketError Listen();
    SocketError EnableBroadcast();
    SocketError SetNoDelay();
    SocketError SetRecvBufferSize(int bytes);
    /// Makes closing reset the connection: the other side sees an error, and the ports are free at once.
    SocketError ResetOnClose();

    /// Succeeds when there is data, the end of the data, or a connection to accept.
    SocketError AwaitInput(const Deadline& deadline) const;
    SocketError Accept(P2PSocket& connection, Endpoint& source, const Deadline& deadline);
    SocketError AConnect(Endpoint remote, const Deadline& deadline);
    /// Where a bound or connected socket is.
    Endpoint LocalEndpoint() const;

    /// Sends all of the bytes.
    SocketError Send(std::string_view bytes, const Deadline& deadline);
    /// Reads `count` bytes; an earlier end of the data counts as a reset.
    SocketError Recv(std::string& bytes, std::size_t count, const Deadline& deadline);
    /// Appends up to `count` bytes; none means the end of the data.
    SocketError RecvSome(std::string& bytes, std::size_t count, const Deadline& deadline);
    /// Reads until the other side has finished, which must be within `limit` bytes.
    SocketError RecvToEnd(std::string& bytes, std::size_t limit, const Deadline& deadline);

    SocketError SendTo(Endpoint remote, std::string_view bytes);
    /// Keeps the first `limit` bytes of a longer datagram, and answers `kTooLong`.
    SocketError RecvFrom(Datagram& datagram, std::size_t limit, const Deadline& deadline);

private:
    SocketError Open(int type);
    template <class Value>
    SocketError SetOption(int level, int option, Value value);
    /// Repeats a system call until it no longer would block.
    template <class Call>
    SocketError Retry(short events, const Deadline& deadline, Call call);

    int m_descriptor = -1;
};

}  // namespace kolm
