/// One IPv4 socket. No operation waits beyond its deadline.
#pragma once

#include "kolm/p2p/address.h"
#include "kolm/p2p/threads.h"

#include <sys/socket.h>
#include <utility>
#include <vector>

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

class SocketSet;

/// Makes sure, once for the whole process, that the system gives IPv4 sockets. Answers at once after a call that
/// succeeded; a call that fails leaves the next one to try again.
bool Startup();

class P2PSocket {
public:
    P2PSocket() = default;
    P2PSocket(P2PSocket&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)), m_nonBlocking(other.m_nonBlocking)
    {
    }
    P2PSocket& operator=(P2PSocket&& other) noexcept;
    ~P2PSocket() { Close(); }

    /// An IPv4 socket of that type and protocol, as `socket` takes them.
    SocketError Open(int type, int protocol);
    SocketError OpenUdp();
    SocketError OpenTcp();
    /// For a connection that leaves from the given address, by which peers recognise the sender.
    SocketError OpenTcpFrom(IPv4 local);
    /// `kNotASocket` when there is no socket to close.
    SocketError Close();
    bool IsOpen() const { return m_descriptor >= 0; }

    /// With `reuse`, binds nothing when the address cannot be made reusable. A reusable port of a stream socket can
    /// be bound again while its last connections are still dying.
    SocketError Bind(Endpoint local, bool reuse = false);
    SocketError SetReusableAddress();
    SocketError Listen(int backlog = SOMAXCONN);
    SocketError EnableBroadcast();
    SocketError SetNoDelay();
    SocketError SetRecvBufferSize(int bytes);
    SocketError SetLinger(bool on, std::uint16_t seconds);
    /// Makes closing reset the connection: the other side sees an error, and the ports are free at once.
    SocketError ResetOnClose() { return SetLinger(true, 0); }
    /// A non-blocking socket answers `kWouldBlock` where it would otherwise wait for its deadline. The mode is kept
    /// even when there is no socket to apply it to, which answers `kNotASocket`.
    SocketError SetNonBlocking(bool nonBlocking)
    {
        m_nonBlocking = nonBlocking;
        return IsOpen() ? kSocketOk : kNotASocket;
    }
    bool IsNonBlocking() const { return m_nonBlocking; }
    SocketError ShutdownSend();
    SocketError ShutdownRecv();

    /// Waits until a socket of the sets is ready, at most for the given time, and leaves in each set only its
    /// sockets that are. Answers how many entries are left in all sets together: 0 after the time, -1 on an error.
    static int Select(SocketSet* read, SocketSet* write, SocketSet* error, long seconds, long microseconds);

    /// Succeeds when there is data, the end of the data, or a connection to accept.
    SocketError AwaitInput(const Deadline& deadline) const;
    /// Whether the other side has sent bytes that are not read yet, even when it has reset the connection since.
    bool HasData() const;
    SocketError Accept(P2PSocket& connection, Endpoint& source, const Deadline& deadline);
    /// Waits as long as the system tries.
    SocketError Connect(Endpoint remote);
    /// A refused connection answers `kRefused` at once, rather than waiting out the deadline as if nobody were there.
    /// The socket is blocking afterwards.
    SocketError AConnect(Endpoint remote, const Deadline& deadline);
    /// Where a bound or connected socket is.
    Endpoint LocalEndpoint() const;

    /// Sends all of the bytes.
    SocketError Send(std::string_view bytes, const Deadline& deadline);
    /// One receive into a buffer of `length` zero bytes, which keeps its length: what came stands at its start. The
    /// end of the data fills nothing and succeeds.
    SocketError Recv(std::string& buffer, std::size_t length, const Deadline& deadline);
    /// Reads `count` bytes; an earlier end of the data counts as a reset.
    SocketError RecvExactly(std::string& bytes, std::size_t count, const Deadline& deadline);
    /// Appends up to `count` bytes; none means the end of the data.
    SocketError RecvSome(std::string& bytes, std::size_t count, const Deadline& deadline);
    /// Reads until the other side has finished, which must be within `limit` bytes.
    SocketError RecvToEnd(std::string& bytes, std::size_t limit, const Deadline& deadline);

    SocketError SendTo(Endpoint remote, std::string_view bytes);
    /// Keeps the first `limit` bytes of a longer datagram, and answers `kTooLong`.
    SocketError RecvFrom(Datagram& datagram, std::size_t limit, const Deadline& deadline);

private:
    friend class SocketSet;

    template <class Value>
    SocketError SetOption(int level, int option, Value value);
    /// Repeats a system call until it no longer would block.
    template <class Call>
    SocketError Retry(short events, const Deadline& deadline, Call call);

    int m_descriptor = -1;
    bool m_nonBlocking = false;
};

/// The sockets that `Select` waits for.
class SocketSet {
public:
    static constexpr std::size_t kMostSockets = 64;

    void Clear() { m_descriptors.clear(); }
    /// A socket already in the set, or one beyond the 64th, is left out.
    void Add(const P2PSocket& socket);
    bool Contains(const P2PSocket& socket) const;
    std::size_t Count() const { return m_descriptors.size(); }

private:
    friend class P2PSocket;

    std::vector<int> m_descriptors;
};

}  // namespace kolm
