#include "pulse_sample_player.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pulse_library.h"
#include "pulse_tone.h"
#include "tone_mailbox.h"

namespace orvel {
namespace {

using Clock = std::chrono::steady_clock;

// An alert asks for a tone every two seconds, so it keeps one connection and one upload, and the
// server has no client of ours a few seconds after the alert ends. While connected and between
// tones, neither the server nor this thread wakes.
constexpr auto kIdleClose = std::chrono::seconds(3);

void SayOnceSilent(const std::string& why) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        std::fprintf(stderr, "orvel: no sound server, the alert is silent (%s)\n", why.c_str());
    }
}

struct ToneShape {
    int frequencyHz = 0;
    int durationMs = 0;
    friend bool operator==(const ToneShape&, const ToneShape&) = default;
};

ToneShape ShapeOf(const ToneRequest& request) {
    return {request.frequencyHz, request.durationMs};
}

// One name per tone, the same in every run, so that the server's cache holds each tone once
// however often Orvel starts.
std::string SampleName(ToneShape tone) {
    return "orvel-" + std::to_string(tone.frequencyHz) + "hz-" + std::to_string(tone.durationMs) +
           "ms";
}

// A tone that has not started by the time it would have ended is no longer the alert's.
Clock::time_point Deadline(const ToneRequest& request) {
    return request.asked + std::chrono::milliseconds(std::min(request.durationMs, kLongestToneMs));
}

// Each tone is uploaded once per connection and played from the server's cache. Measured with
// PulseAudio 16 on a null sink over alerts of ten tones two seconds apart, the server woke about 7
// times per tone so (connection and upload included), against about 370 with a playback stream of
// 30 ms target latency kept open for the alert, and 170 with one opened and drained for each tone.
class SamplePlayer {
  public:
    SamplePlayer(const PulseLibrary& pulse, ToneMailbox& mailbox, pa_mainloop* loop)
        : pulse_(pulse), mailbox_(mailbox), loop_(loop) {}
    ~SamplePlayer() { Disconnect(); }
    SamplePlayer(const SamplePlayer&) = delete;
    SamplePlayer& operator=(const SamplePlayer&) = delete;

    void Run();

  private:
    void Advance(Clock::time_point now);
    void CheckConnection();
    void FollowPlay(Clock::time_point now);
    void Connect();
    void FollowUpload(ToneShape tone);
    void StartPlay(ToneRequest request);
    void GiveUpConnection();
    void Disconnect();
    void Drop(const std::string& why);
    bool Ready() const;
    int MicrosecondsToWait(Clock::time_point now) const;
    std::string ServerError() const;

    static void OnPlayed(pa_context* context, int success, void* player);

    const PulseLibrary& pulse_;
    ToneMailbox& mailbox_;
    pa_mainloop* loop_;

    pa_context* context_ = nullptr;
    bool wasReady_ = false;
    pa_stream* upload_ = nullptr;
    // Until they are written to the upload.
    std::vector<std::int16_t> uploading_;
    ToneShape uploadingShape_;
    std::optional<ToneShape> uploaded_;

    std::optional<ToneRequest> request_;
    Clock::time_point lastAsked_;

    pa_operation* playing_ = nullptr;
    Clock::time_point playDeadline_;
    bool answered_ = false;
    bool succeeded_ = false;
    bool late_ = false;

    bool failing_ = false;
};

void SamplePlayer::Run() {
    pa_mainloop_api* api = pulse_.mainloopApi(loop_);
    // Only to end the poll: Take reads the wakeup.
    api->io_new(
        api, mailbox_.WakeupDescriptor(), PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void*) {}, nullptr);
    while (true) {
        const ToneMailbox::Taken taken = mailbox_.Take();
        if (taken.closed) {
            return;
        }
        if (taken.request) {
            request_ = taken.request;
            lastAsked_ = request_->asked;
        }
        const Clock::time_point now = Clock::now();
        Advance(now);
        if (pulse_.mainloopPrepare(loop_, MicrosecondsToWait(now)) < 0) {
            return;
        }
        if (pulse_.mainloopPoll(loop_) >= 0) {
            pulse_.mainloopDispatch(loop_);
        }
    }
}

void SamplePlayer::Advance(Clock::time_point now) {
    CheckConnection();
    if (playing_ != nullptr) {
        FollowPlay(now);
    }
    // Connecting first: a tone asked for with no server at all says so, however late this thread
    // comes to it, rather than that the server was too slow.
    if (request_ && context_ == nullptr) {
        Connect();
        CheckConnection();
    }
    if (request_ && now >= Deadline(*request_)) {
        request_.reset();
        Drop("did not start the alert's tone in time");
    }
    // An upload goes on when its tone has been dropped meanwhile, for the next one.
    if (Ready() && upload_ != nullptr) {
        FollowUpload(uploadingShape_);
    } else if (Ready() && request_) {
        FollowUpload(ShapeOf(*request_));
    }
    // One play at a time: a server that has not answered the last one would play the next ones
    // all together once it answers again.
    if (request_ && Ready() && playing_ == nullptr && uploaded_ == ShapeOf(*request_)) {
        StartPlay(*request_);
    }
    if (context_ != nullptr && !request_ && now >= lastAsked_ + kIdleClose) {
        Disconnect();
    }
}

void SamplePlayer::CheckConnection() {
    if (context_ == nullptr) {
        return;
    }
    const pa_context_state_t state = pulse_.contextState(context_);
    if (state == PA_CONTEXT_READY) {
        wasReady_ = true;
        return;
    }
    if (PA_CONTEXT_IS_GOOD(state)) {
        return;
    }
    const std::string why = ServerError();
    const bool wasReady = wasReady_;
    Disconnect();
    // A server that answered before has gone away or restarted: the waiting tone connects again.
    if (!wasReady) {
        SayOnceSilent(why);
        request_.reset();
    }
}

void SamplePlayer::FollowPlay(Clock::time_point now) {
    if (answered_) {
        pulse_.operationUnref(playing_);
        playing_ = nullptr;
        if (succeeded_) {
            failing_ = false;
        } else {
            Drop("refused the alert's tone (" + ServerError() + ")");
        }
    } else if (!late_ && now >= playDeadline_) {
        // It may still play once the server answers again; nothing can call it back.
        late_ = true;
        Drop("did not start the alert's tone in time");
    }
}

void SamplePlayer::Connect() {
    wasReady_ = false;
    context_ = pulse_.contextNew(pulse_.mainloopApi(loop_), "Orvel");
    if (context_ == nullptr) {
        SayOnceSilent("no memory for a connection");
        request_.reset();
        return;
    }
    // A failure shows in the context's state.
    pulse_.contextConnect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
}

void SamplePlayer::FollowUpload(ToneShape tone) {
    if (uploaded_ == tone) {
        return;
    }
    if (upload_ == nullptr) {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kToneSampleRate, 1};
        uploading_ = MakeTone(tone.frequencyHz, tone.durationMs, kToneSampleRate);
        uploadingShape_ = tone;
        upload_ = pulse_.streamNew(context_, SampleName(tone).c_str(), &format, nullptr);
        if (upload_ == nullptr ||
            pulse_.streamConnectUpload(upload_, uploading_.size() * sizeof(uploading_[0])) < 0) {
            GiveUpConnection();
        }
        return;
    }
    const pa_stream_state_t state = pulse_.streamState(upload_);
    if (state == PA_STREAM_READY && !uploading_.empty()) {
        // Copied by the library, as there is no function to free it.
        const bool written = pulse_.streamWrite(upload_, uploading_.data(),
                                                uploading_.size() * sizeof(uploading_[0]), nullptr,
                                                0, PA_SEEK_RELATIVE) == 0 &&
                             pulse_.streamFinishUpload(upload_) == 0;
        uploading_.clear();
        if (!written) {
            GiveUpConnection();
        }
    } else if (state == PA_STREAM_TERMINATED) {
        pulse_.streamUnref(upload_);
        upload_ = nullptr;
        uploaded_ = uploadingShape_;
    } else if (state == PA_STREAM_FAILED) {
        GiveUpConnection();
    }
}

// The next tone starts again from a new connection.
void SamplePlayer::GiveUpConnection() {
    const std::string why = ServerError();
    Disconnect();
    request_.reset();
    Drop("refused the alert's tone (" + why + ")");
}

void SamplePlayer::StartPlay(ToneRequest request) {
    answered_ = false;
    late_ = false;
    playDeadline_ = Deadline(request);
    playing_ = pulse_.playSample(context_, SampleName(ShapeOf(request)).c_str(), nullptr,
                                 PA_VOLUME_NORM, &SamplePlayer::OnPlayed, this);
    request_.reset();
    if (playing_ == nullptr) {
        GiveUpConnection();
    }
}

void SamplePlayer::OnPlayed(pa_context* /*context*/, int success, void* player) {
    auto* self = static_cast<SamplePlayer*>(player);
    self->answered_ = true;
    self->succeeded_ = success != 0;
}

void SamplePlayer::Disconnect() {
    if (playing_ != nullptr) {
        pulse_.operationCancel(playing_);
        pulse_.operationUnref(playing_);
        playing_ = nullptr;
    }
    if (context_ != nullptr) {
        pulse_.contextDisconnect(context_);
    }
    if (upload_ != nullptr) {
        pulse_.streamUnref(upload_);
        upload_ = nullptr;
    }
    uploading_.clear();
    if (context_ != nullptr) {
        pulse_.contextUnref(context_);
        context_ = nullptr;
    }
    uploaded_.reset();
    wasReady_ = false;
}

void SamplePlayer::Drop(const std::string& why) {
    if (!failing_) {
        failing_ = true;
        std::fprintf(stderr,
                     "orvel: the sound server %s; alert tones are dropped until one plays again\n",
                     why.c_str());
    }
}

bool SamplePlayer::Ready() const {
    return context_ != nullptr && pulse_.contextState(context_) == PA_CONTEXT_READY;
}

int SamplePlayer::MicrosecondsToWait(Clock::time_point now) const {
    std::optional<Clock::time_point> next;
    const auto consider = [&next](Clock::time_point moment) {
        if (!next || moment < *next) {
            next = moment;
        }
    };
    if (request_) {
        consider(Deadline(*request_));
    }
    if (playing_ != nullptr && !late_) {
        consider(playDeadline_);
    }
    if (context_ != nullptr) {
        consider(lastAsked_ + kIdleClose);
    }
    if (!next) {
        return -1;
    }
    const auto wait = std::chrono::ceil<std::chrono::microseconds>(*next - now);
    return static_cast<int>(std::max<std::chrono::microseconds::rep>(wait.count(), 0));
}

std::string SamplePlayer::ServerError() const {
    return context_ != nullptr ? pulse_.strerror(pulse_.contextErrno(context_)) : "no connection";
}

}  // namespace

void RunTonePlayer(ToneMailbox& mailbox) {
    if (!mailbox.Usable()) {
        SayOnceSilent("no file descriptor left to wake the tone's thread");
        return;
    }
    std::string failure;
    const PulseLibrary* pulse = OpenPulseLibrary(failure);
    if (pulse == nullptr) {
        SayOnceSilent(failure);
        return;
    }
    pa_mainloop* loop = pulse->mainloopNew();
    if (loop == nullptr) {
        SayOnceSilent("no memory for the sound server's event loop");
        return;
    }
    {
        SamplePlayer player(*pulse, mailbox, loop);
        player.Run();
    }
    pulse->mainloopFree(loop);
}

}  // namespace orvel
