#pragma once

#include <string>
#include <string_view>

// Tells systemd (a unit of Type=notify) how the service stands, over the datagram socket that
// $NOTIFY_SOCKET names: "READY=1" once it serves, "STOPPING=1" when it begins to stop.
// Outside systemd (no $NOTIFY_SOCKET) it does nothing.
class ServiceManager {
public:
    // Sends `state` ("READY=1\nSTATUS=..."); false when there is a socket and the message did
    // not reach it.
    static bool Notify(std::string_view state);
};
