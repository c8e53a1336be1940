#include "display_failure_guard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display_check.h"

namespace orvel {
namespace {

// A message with a copy of its context: the strings of the one Qt gave need not outlive the call.
struct HeldMessage {
    QtMsgType type;
    std::optional<std::string> file;
    int line;
    std::optional<std::string> function;
    std::optional<std::string> category;
    QString text;
};

std::optional<std::string> Copy(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

const char* View(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// The handler is a plain function, so what it holds lives here. Qt may log from its own threads.
struct HeldBack {
    std::mutex mutex;
    std::vector<HeldMessage> messages;
    QtMessageHandler previous = nullptr;
};

HeldBack& Held() {
    static HeldBack held;
    return held;
}

// Outside the lock: the handler passed to may itself log.
void PassOn(QtMessageHandler to, const std::vector<HeldMessage>& messages) {
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(View(message.file), message.line, View(message.function),
                                         View(message.category));
        to(message.type, context, message.text);
    }
}

void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    HeldBack& held = Held();
    std::vector<HeldMessage> messages;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(held.mutex);
        held.messages.push_back({type, Copy(context.file), context.line, Copy(context.function),
                                 Copy(context.category), text});
        if (type != QtFatalMsg) {
            return;
        }
        messages = std::exchange(held.messages, {});
        previous = held.previous;
    }
    if (const std::optional<std::string> unreachable = UnreachableDisplay()) {
        std::fprintf(stderr, "%s\n", unreachable->c_str());
        // Qt aborts as soon as this returns, and its state is not one to run destructors in.
        std::_Exit(1);
    }
    PassOn(previous, messages);
}

}  // namespace

DisplayFailureGuard::DisplayFailureGuard() {
    HeldBack& held = Held();
    const std::lock_guard lock(held.mutex);
    held.previous = qInstallMessageHandler(HoldBack);
}

DisplayFailureGuard::~DisplayFailureGuard() {
    End();
}

void DisplayFailureGuard::End() {
    if (!std::exchange(on_, false)) {
        return;
    }
    HeldBack& held = Held();
    std::vector<HeldMessage> messages;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(held.mutex);
        previous = held.previous;
        qInstallMessageHandler(previous);
        messages = std::exchange(held.messages, {});
    }
    PassOn(previous, messages);
}

}  // namespace orvel
