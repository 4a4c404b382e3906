#include "kolm/p2p/p2p_socket.h"

#include <algorithm>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kolm {
namespace {

constexpr int kOn = 1;
constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;

/// Windows Sockets numbers its errors as the Berkeley sockets did, 10000 above them.
constexpr std::pair<int, int> kErrorCodes[] = {
    {0, kSocketOk},
    {EBADF, kNotASocket},
    {EPERM, 10013},
    {EACCES, 10013},
    {EFAULT, 10014},
    {EINVAL, 10022},
    {EMFILE, 10024},
    {ENFILE, 10024},
    {EAGAIN, kWouldBlock},
    {EINPROGRESS, kWouldBlock},
    {EALREADY, 10037},
    {ENOTSOCK, kNotASocket},
    {EDESTADDRREQ, 10039},
    {EMSGSIZE, kTooLong},
    {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},
    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, kAddressInUse},
    {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},
    {ENETUNREACH, 10051},
    {ENETRESET, 10052},
    {ECONNABORTED, 10053},
    {ECONNRESET, kConnectionReset},
    {EPIPE, kConnectionReset},
    {ENOBUFS, 10055},
    {ENOMEM, 10055},
    {EISCONN, 10056},
    {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},
    {ETOOMANYREFS, 10059},
    {ETIMEDOUT, kTimedOut},
    {ECONNREFUSED, kRefused},
    {ELOOP, 10062},
    {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
};

/// An error without a counterpart keeps the system's number.
SocketError FromErrno(int error)
{
    for (const auto& [system, code] : kErrorCodes) {
        if (system == error)
            return static_cast<SocketError>(code);
    }
    return static_cast<SocketError>(error);
}

SocketError Check(ssize_t result)
{
    return result < 0 ? FromErrno(errno) : kSocketOk;
}

SocketError Check(WaitResult result)
{
    return result == WaitResult::Ready ? kSocketOk : result == WaitResult::Stopped ? kStopped : kTimedOut;
}

class SocketAddress {
public:
    explicit SocketAddress(Endpoint endpoint = {}) : m_address{AF_INET, htons(endpoint.port), {htonl(endpoint.ip)}} {}

    sockaddr* Get() { return reinterpret_cast<sockaddr*>(&m_address); }
    Endpoint ToEndpoint() const { return {ntohl(m_address.sin_addr.s_addr), ntohs(m_address.sin_port)}; }

    socklen_t size = sizeof(sockaddr_in);

private:
    sockaddr_in m_address;
};

}  // namespace

bool Startup()
{
    static std::mutex lock;
    static bool started = false;
    const std::lock_guard guard(lock);
    if (!started) {
        const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        started = probe >= 0;
        if (started)
            close(probe);
    }
    return started;
}

P2PSocket& P2PSocket::operator=(P2PSocket&& other) noexcept
{
    Close();
    m_descriptor = std::exchange(other.m_descriptor, -1);
    m_nonBlocking = other.m_nonBlocking;
    return *this;
}

template <class Value>
SocketError P2PSocket::SetOption(int level, int option, Value value)
{
    return Check(setsockopt(m_descriptor, level, option, &value, sizeof value));
}

template <class Call>
SocketError P2PSocket::Retry(short events, const Deadline& deadline, Call call)
{
    while (!deadline.stop.stop_requested()) {
        if (const SocketError error = Check(call()); error != kWouldBlock || m_nonBlocking)
            return error;
        if (const SocketError error = Check(WaitFor(m_descriptor, events, deadline)))
            return error;
    }
    return kStopped;
}

SocketError P2PSocket::Open(int type, int protocol)
{
    Close();
    // Always non-blocking underneath, so that every wait can keep to its deadline.
    m_descriptor = socket(AF_INET, type | kSocketFlags, protocol);
    return Check(m_descriptor);
}

SocketError P2PSocket::OpenUdp()
{
    return Open(SOCK_DGRAM, IPPROTO_UDP);
}

SocketError P2PSocket::OpenTcp()
{
    return Open(SOCK_STREAM, IPPROTO_TCP);
}

SocketError P2PSocket::OpenTcpFrom(IPv4 local)
{
    if (const SocketError error = Open(SOCK_STREAM, IPPROTO_TCP))
        return error;
    // Leaving the port to `connect` lets connections to different peers share one.
    SetOption(IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, kOn);
    return Bind({local});
}

SocketError P2PSocket::Close()
{
    if (m_descriptor < 0)
        return kNotASocket;
    return Check(close(std::exchange(m_descriptor, -1)));
}

SocketError P2PSocket::Bind(Endpoint local, bool reuse)
{
    if (reuse) {
        if (const SocketError error = SetReusableAddress())
            return error;
    }
    SocketAddress address(local);
    return Check(bind(m_descriptor, address.Get(), address.size));
}

SocketError P2PSocket::SetReusableAddress()
{
    return SetOption(SOL_SOCKET, SO_REUSEADDR, kOn);
}

SocketError P2PSocket::Listen(int backlog)
{
    return Check(listen(m_descriptor, backlog));
}

SocketError P2PSocket::EnableBroadcast()
{
    return SetOption(SOL_SOCKET, SO_BROADCAST, kOn);
}

SocketError P2PSocket::SetNoDelay()
{
    return SetOption(IPPROTO_TCP, TCP_NODELAY, kOn);
}

SocketError P2PSocket::SetRecvBufferSize(int bytes)
{
    return SetOption(SOL_SOCKET, SO_RCVBUF, bytes);
}

SocketError P2PSocket::SetLinger(bool on, std::uint16_t seconds)
{
    return SetOption(SOL_SOCKET, SO_LINGER, linger{.l_onoff = on, .l_linger = seconds});
}

SocketError P2PSocket::ShutdownSend()
{
    return Check(shutdown(m_descriptor, SHUT_WR));
}

SocketError P2PSocket::ShutdownRecv()
{
    return Check(shutdown(m_descriptor, SHUT_RD));
}

int P2PSocket::Select(SocketSet* read, SocketSet* write, SocketSet* error, long seconds, long microseconds)
{
    const std::pair<SocketSet*, short> watched[] = {{read, POLLIN}, {write, POLLOUT}, {error, POLLPRI}};
    std::vector<pollfd> polled;
    for (const auto& [set, events] : watched) {
        for (const int descriptor : set ? set->m_descriptors : std::vector<int>()) {
            // A socket that was never opened, or is closed, is no socket to wait for.
            if (descriptor < 0)
                return -1;
            polled.push_back({descriptor, events, 0});
        }
    }
    constexpr long kPerMillisecond = 1000;
    const long milliseconds = seconds * kPerMillisecond + (microseconds + kPerMillisecond - 1) / kPerMillisecond;
    if (poll(polled.data(), polled.size(), static_cast<int>(milliseconds)) < 0)
        return -1;

    // A descriptor closed under the wait is an error, as it would be for `select`.
    constexpr short kBroken = POLLNVAL;
    int ready = 0;
    auto entry = polled.begin();
    for (const auto& [set, events] : watched) {
        if (!set)
            continue;
        std::vector<int> left;
        for (const int descriptor : set->m_descriptors) {
            const short seen = entry++->revents;
            if (seen & kBroken)
                return -1;
            // A connection that failed counts in every set, one that ended also for reading and writing.
            if (seen & (events | POLLERR | (events == POLLPRI ? 0 : POLLHUP)))
                left.push_back(descriptor);
        }
        ready += static_cast<int>(left.size());
        set->m_descriptors = std::move(left);
    }
    return ready;
}

SocketError P2PSocket::AwaitInput(const Deadline& deadline) const
{
    return Check(WaitFor(m_descriptor, POLLIN, deadline));
}

bool P2PSocket::HasData() const
{
    // Counted without a receive, which would take a pending reset away from the next one.
    int count = 0;
    return ioctl(m_descriptor, FIONREAD, &count) == 0 && count > 0;
}

SocketError P2PSocket::Accept(P2PSocket& connection, Endpoint& source, const Deadline& deadline)
{
    connection.Close();
    SocketAddress address;
    const SocketError error = Retry(POLLIN, deadline, [&] {
        return connection.m_descriptor = accept4(m_descriptor, address.Get(), &address.size, kSocketFlags);
    });
    source = address.ToEndpoint();
    return error;
}

SocketError P2PSocket::Connect(Endpoint remote)
{
    if (m_nonBlocking) {
        SocketAddress address(remote);
        return Check(connect(m_descriptor, address.Get(), address.size));
    }
    return AConnect(remote, Deadline(std::stop_token()));
}

SocketError P2PSocket::AConnect(Endpoint remote, const Deadline& deadline)
{
    m_nonBlocking = false;
    SocketAddress address(remote);
    if (const SocketError error = Check(connect(m_descriptor, address.Get(), address.size)); error != kWouldBlock)
        return error;
    if (const SocketError error = Check(WaitFor(m_descriptor, POLLOUT, deadline)))
        return error;

    // A refused connection counts as writable too.
    int outcome = 0;
    socklen_t size = sizeof outcome;
    const SocketError error = Check(getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &outcome, &size));
    return error ? error : FromErrno(outcome);
}

Endpoint P2PSocket::LocalEndpoint() const
{
    SocketAddress address;
    getsockname(m_descriptor, address.Get(), &address.size);
    return address.ToEndpoint();
}

SocketError P2PSocket::Send(std::string_view bytes, const Deadline& deadline)
{
    while (!bytes.empty()) {
        ssize_t sent = 0;
        const auto sendSome = [&] { return sent = send(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL); };
        if (const SocketError error = Retry(POLLOUT, deadline, sendSome))
            return error;
        bytes.remove_prefix(sent);
    }
    return kSocketOk;
}

SocketError P2PSocket::RecvSome(std::string& bytes, std::size_t count, const Deadline& deadline)
{
    char piece[16 * 1024];
    ssize_t received = 0;
    const SocketError error =
        Retry(POLLIN, deadline, [&] { return received = recv(m_descriptor, piece, std::min(count, sizeof piece), 0); });
    if (!error)
        bytes.append(piece, received);
    return error;
}

SocketError P2PSocket::Recv(std::string& buffer, std::size_t length, const Deadline& deadline)
{
    buffer.assign(length, '\0');
    return Retry(POLLIN, deadline, [&] { return recv(m_descriptor, buffer.data(), length, 0); });
}

SocketError P2PSocket::RecvExactly(std::string& bytes, std::size_t count, const Deadline& deadline)
{
    bytes.clear();
    while (bytes.size() < count) {
        const std::size_t before = bytes.size();
        if (const SocketError error = RecvSome(bytes, count - before, deadline))
            return error;
        if (bytes.size() == before)
            return kConnectionReset;
    }
    return kSocketOk;
}

SocketError P2PSocket::RecvToEnd(std::string& bytes, std::size_t limit, const Deadline& deadline)
{
    bytes.clear();
    while (bytes.size() <= limit) {
        const std::size_t before = bytes.size();
        if (const SocketError error = RecvSome(bytes, limit + 1 - before, deadline))
            return error;
        if (bytes.size() == before)
            return kSocketOk;
    }
    return kTooLong;
}

SocketError P2PSocket::SendTo(Endpoint remote, std::string_view bytes)
{
    SocketAddress address(remote);
    return Check(sendto(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL, address.Get(), address.size));
}

SocketError P2PSocket::RecvFrom(Datagram& datagram, std::size_t limit, const Deadline& deadline)
{
    std::string bytes(limit, '\0');
    SocketAddress address;
    ssize_t length = 0;
    const auto receive = [&] {
        return length = recvfrom(m_descriptor, bytes.data(), limit, MSG_TRUNC, address.Get(), &address.size);
    };
    if (const SocketError error = Retry(POLLIN, deadline, receive))
        return error;
    datagram = {address.ToEndpoint(), bytes.substr(0, length)};
    return static_cast<std::size_t>(length) > limit ? kTooLong : kSocketOk;
}

void SocketSet::Add(const P2PSocket& socket)
{
    if (!Contains(socket) && m_descriptors.size() < kMostSockets)
        m_descriptors.push_back(socket.m_descriptor);
}

bool SocketSet::Contains(const P2PSocket& socket) const
{
    return std::ranges::find(m_descriptors, socket.m_descriptor) != m_descriptors.end();
}

}  // namespace kolm
