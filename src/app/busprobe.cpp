/*
 * Tests whether the session bus replies, before anything else depends on it. The address is cut
 * into entries and their key=value pairs, and each socket named there is tried in order until one
 * does not fail. All attempts share one deadline, so a long address cannot multiply the wait. Only
 * a silent bus leads to a changed environment variable and a line on stderr; outside Linux the
 * probe reports failure at once.
 */
#include "busprobe.h"

#include <cstdio>
#include <cstdlib>

#include "catalogue.h"

#if defined(__linux__)
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#endif

namespace {

#if defined(__linux__)

// D-Bus escapes bytes of a value as %XX.
std::string Unescaped(std::string_view value) {
    std::string out;
    for (size_t k = 0; k < value.size(); ++k) {
        // Both characters after the % must parse as hex, so "%2f" becomes "/" and k skips them;
        // "%zz" or a % cut short by the end is copied as it stands.
        if (value[k] == '%' && k + 2 < value.size()) {
            const std::string hex(value.substr(k + 1, 2));
            char* end = nullptr;
            const long byte = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(byte);
                k += 2;
                continue;
            }
        }
        out += value[k];
    }
    return out;
}

// Milliseconds left until `deadline`, at least 0.
int Left(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without limit, hence the floor of 0, which makes it
    // return at once.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Owns the descriptor, so every early return of ProbeSocket closes it; a copy would close the same
// number twice. Non-blocking mode leaves the waiting to poll, which has a time limit.
class TSocket {
public:
    TSocket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~TSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// One Unix socket: Fails when it cannot be connected, else whether it answers in time.
TBusAnswer ProbeSocket(const std::string& name, bool abstract,
                       std::chrono::steady_clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    // A path must leave room for its closing zero, an abstract name for its leading one.
    if (name.empty() || name.size() + offset >= sizeof address.sun_path) return TBusAnswer::Fails;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    // The length of an abstract name is part of its identity, so no trailing zero is counted:
    // "bus" counts 1 + 3 bytes, the path "/bus" 4 + 1.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    TSocket socket;
    if (socket.fd() < 0) return TBusAnswer::Fails;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length) != 0 &&
        errno != EINPROGRESS && errno != EAGAIN)
        return TBusAnswer::Fails;
    pollfd p{socket.fd(), POLLOUT, 0};
    if (::poll(&p, 1, Left(deadline)) <= 0) return TBusAnswer::Silent;
    // The handshake: a zero byte, then the first authentication line. Any reply (OK or
    // REJECTED) shows the bus is there.
    const std::string uid = std::to_string(::getuid());
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    std::string hello("\0AUTH EXTERNAL ", 15);
    // The user id goes out as the hex of its decimal digits: 1000 is sent as 31303030.
    for (const char c : uid) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        hello += hex;
    }
    hello += "\r\n";
    // Without MSG_NOSIGNAL, a peer that has closed the connection would end the program with
    // SIGPIPE.
    if (::send(socket.fd(), hello.data(), hello.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(hello.size()))
        return TBusAnswer::Fails;
    p = pollfd{socket.fd(), POLLIN, 0};
    if (::poll(&p, 1, Left(deadline)) <= 0) return TBusAnswer::Silent;
    return TBusAnswer::Answers;
}

#endif

}  // namespace

TBusAnswer ProbeBus(std::string_view address, std::chrono::milliseconds timeout) {
#if defined(__linux__)
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!address.empty()) {
        const size_t semicolon = address.find(';');
        std::string_view entry = address.substr(0, semicolon);
        // The address advances before any continue, so skipped entries cannot stall the loop.
        address = semicolon == std::string_view::npos ? std::string_view() : address.substr(semicolon + 1);
        if (!entry.starts_with("unix:")) continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const size_t comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            const bool path = pair.starts_with("path=");
            const bool abstract = pair.starts_with("abstract=");
            if (!path && !abstract) continue;
            const TBusAnswer answer =
                ProbeSocket(Unescaped(pair.substr(pair.find('=') + 1)), abstract, deadline);
            // Like the library, the first socket that takes the connection is the bus.
            if (answer != TBusAnswer::Fails) return answer;
        }
    }
#else
    (void)address, (void)timeout;
#endif
    return TBusAnswer::Fails;
}

std::string SilentBusLine(TLanguage language) {
    return std::string(Tr(language,
                          "orbitrax: sběrnice D-Bus sezení (DBUS_SESSION_BUS_ADDRESS) neodpovídá: "
                          "program běží bez podpory čteček obrazovky"));
}

void AvoidSilentSessionBus(TLanguage language) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') return;
    // A bus that fails does so quickly, so its address is left alone.
    if (ProbeBus(address, BusProbeTimeout) != TBusAnswer::Silent) return;
#if defined(__linux__)
    // An address of no known kind: every later connection fails at once instead of waiting.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#endif
    std::fprintf(stderr, "%s\n", SilentBusLine(language).c_str());
    std::fflush(stderr);
}
