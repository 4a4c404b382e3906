/// A web server on loopback for the tests that open packages from an address.
#pragma once

#include "base/files.h"
#include "base/text.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace partora {

/// Serves a folder on loopback.
class WebServer {
public:
    explicit WebServer(Path folder) : m_folder(std::move(folder))
    {
        // Keeps an HTTP client that honours this variable from sending loopback requests to a
        // proxy.
        setenv("no_proxy", "127.0.0.1", 1);
        // Port 0 lets the system pick a free port, which getsockname then reads back for the
        // address.
        sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        EXPECT_TRUE(bind(m_socket, generic, size) == 0 && listen(m_socket, 4) == 0 &&
                    getsockname(m_socket, generic, &size) == 0);
        m_address = Format("http://127.0.0.1:%d", ntohs(address.sin_port));
        // Started last, when the socket already listens; it answers one client at a time.
        m_thread = std::thread([this] {
            for (int client; (client = accept(m_socket, nullptr, nullptr)) >= 0; close(client))
                Reply(client);
        });
    }

    ~WebServer()
    {
        // Wakes the blocked accept with an error, which ends the loop; without it the join would
        // wait on.
        shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        close(m_socket);
    }

    const std::string& GetAddress() const { return m_address; }

private:
    void Reply(int client) const
    {
        std::string request;
        for (char c; !request.ends_with("\r\n\r\n") && read(client, &c, 1) == 1;)
            request += c;
        // The second word of "GET /a%20b HTTP/1.1" is the path, which becomes "/a b" under the
        // folder.
        const auto body = ReadFile(m_folder.native() + ReplaceAll(SplitWords(request).at(1), "%20", " "));
        const std::string reply = body ? "HTTP/1.0 200 OK\r\n\r\n" + *body : "HTTP/1.0 404 Not Found\r\n\r\nSorry";
        // With MSG_NOSIGNAL a client that has hung up cannot end the test by SIGPIPE.
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    Path m_folder;
    int m_socket = socket(AF_INET, SOCK_STREAM, 0);
    std::string m_address;
    std::thread m_thread;
};

}  // namespace partora
