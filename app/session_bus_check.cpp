#include "session_bus_check.h"

#include <dbus/dbus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace orvel {
namespace {

// Refuses every connection at once: a file that is no socket.
constexpr const char* kNowhere = "unix:path=/dev/null";

struct CloseConnection {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};

struct UnrefMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};

// Where libdbus, and so Qt, finds the session bus, short of launching one on the display; empty
// where it would. The address is read here rather than by libdbus, which keeps the first one it
// reads for good, when Qt must read the one that this program leaves it.
std::string SessionBusAddress() {
    if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); named != nullptr) {
        return named;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) {
        return "";
    }
    const std::string path = std::string(runtime) + "/bus";
    struct stat file{};
    if (stat(path.c_str(), &file) != 0 || !S_ISSOCK(file.st_mode) || file.st_uid != getuid()) {
        return "";
    }
    char* escaped = dbus_address_escape_value(path.c_str());
    std::string address = escaped != nullptr ? "unix:path=" + std::string(escaped) : "";
    dbus_free(escaped);
    return address;
}

enum class Answer { kGiven, kNoBus, kNone };

// What the bridge's questions lead to: the screen reader service's address. The service is not
// started for it, as the bridge never starts it.
Answer AskNow(const std::string& address, std::chrono::milliseconds patience) {
    DBusError error;
    dbus_error_init(&error);
    const std::unique_ptr<DBusConnection, CloseConnection> bus(
        dbus_connection_open_private(address.c_str(), &error));
    if (!bus || dbus_bus_register(bus.get(), &error) == FALSE) {
        dbus_error_free(&error);
        return Answer::kNoBus;
    }
    const std::unique_ptr<DBusMessage, UnrefMessage> question(dbus_message_new_method_call(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    if (!question) {
        return Answer::kGiven;
    }
    dbus_message_set_auto_start(question.get(), FALSE);
    const std::unique_ptr<DBusMessage, UnrefMessage> reply(
        dbus_connection_send_with_reply_and_block(bus.get(), question.get(),
                                                  static_cast<int>(patience.count()), &error));
    const bool unanswered = dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) == TRUE;
    dbus_error_free(&error);
    return unanswered ? Answer::kNone : Answer::kGiven;
}

// libdbus waits for a stopped bus to take the connection without any time limit, so the question
// goes on a thread of its own, which is left behind when the time is up: it ends by itself once the
// bus answers or goes away.
Answer Ask(const std::string& address, std::chrono::milliseconds patience) {
    auto answer = std::make_shared<std::promise<Answer>>();
    std::future<Answer> heard = answer->get_future();
    std::thread([answer, address, patience] {
        answer->set_value(AskNow(address, patience));
    }).detach();
    if (heard.wait_for(patience) != std::future_status::ready) {
        return Answer::kNone;
    }
    return heard.get();
}

}  // namespace

std::optional<std::string> PassSilentSessionBus(std::chrono::milliseconds patience) {
    const std::string address = SessionBusAddress();
    if (address.empty() || Ask(address, patience) != Answer::kNone) {
        return std::nullopt;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", kNowhere, 1);
    return "orvel: the session bus did not answer within " + std::to_string(patience.count()) +
           " ms; the window goes on without it, out of screen readers' reach";
}

}  // namespace orvel
