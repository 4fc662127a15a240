#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "language.h"

// The D-Bus session bus, asked once before Qt starts. Qt's accessibility bridge connects to it
// on the first accessibility event, on the user-interface thread and without a time limit: a
// bus that takes the connection and never answers (a stopped dbus-daemon) would keep the window
// from ever appearing. A bus that does not answer within the probe's time is not used at all:
// the program runs without its screen-reader bridge and says so in one line.

enum class TBusAnswer {
    Answers,    // it replied to the first line of the handshake
    Fails,      // no such socket, refused, or an address this probe does not read: fails fast
    Silent,     // connected, and no reply within the time
};

inline constexpr std::chrono::milliseconds BusProbeTimeout{2000};

// Connects to the first Unix socket of a D-Bus address ("unix:path=…" or "unix:abstract=…",
// entries separated by ";") that takes the connection, and waits for the reply to the
// handshake's first line.
TBusAnswer ProbeBus(std::string_view address, std::chrono::milliseconds timeout);

// The line the program says when the session bus is silent.
std::string SilentBusLine(TLanguage language = TLanguage::Czech);

// Probes DBUS_SESSION_BUS_ADDRESS; a silent bus is replaced by an address that fails at once,
// and SilentBusLine goes to stderr.
void AvoidSilentSessionBus(TLanguage language);
