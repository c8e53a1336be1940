#include "pulse_sample_player.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "pulse_tone.h"

namespace orvel {
namespace {

using Clock = std::chrono::steady_clock;

// An alert asks for a tone every two seconds, so it keeps one connection and one upload, and the
// server has no client of ours a few seconds after the alert ends. While connected and between
// tones, neither the server nor the tone's thread wakes.
constexpr auto kIdleClose = std::chrono::seconds(3);

// PipeWire 0.3 (Debian 12's 0.3.65) ends a cached sample with the part of it that falls short of a
// whole cycle of its graph unplayed, and a cycle is up to 2048 frames by default. Silence longer
// than such a cycle at 44.1 kHz and above after the tone is all that it leaves unplayed.
constexpr int kSilenceAfterToneMs = 50;

void SayOnceSilent(const std::string& why) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        std::fprintf(stderr, "orvel: no sound server, the alert is silent (%s)\n", why.c_str());
    }
}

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

}  // namespace

std::unique_ptr<SamplePlayer> SamplePlayer::Start() {
    std::string failure;
    const PulseLibrary* pulse = OpenPulseLibrary(failure);
    if (pulse == nullptr) {
        SayOnceSilent(failure);
        return nullptr;
    }
    pa_threaded_mainloop* loop = pulse->loopNew();
    if (loop == nullptr) {
        SayOnceSilent("no memory for the sound server's event loop");
        return nullptr;
    }
    std::unique_ptr<SamplePlayer> player(new SamplePlayer(*pulse, loop));
    if (pulse->loopStart(loop) < 0) {
        SayOnceSilent("no thread for the sound server's event loop");
        return nullptr;
    }
    return player;
}

SamplePlayer::SamplePlayer(const PulseLibrary& pulse, pa_threaded_mainloop* loop)
    : pulse_(pulse),
      loop_(loop),
      api_(pulse.loopApi(loop)),
      wake_(api_->defer_new(api_, &SamplePlayer::OnWake, this)),
      timer_(api_->time_new(api_, nullptr, &SamplePlayer::OnTimer, this)) {
    api_->defer_enable(wake_, 0);
}

SamplePlayer::~SamplePlayer() {
    pulse_.loopLock(loop_);
    Disconnect();
    api_->defer_free(wake_);
    api_->time_free(timer_);
    pulse_.loopUnlock(loop_);
    // Nothing on the loop's thread waits for the server, so this returns even when the server
    // hangs.
    pulse_.loopStop(loop_);
    pulse_.loopFree(loop_);
}

void SamplePlayer::Play(const ToneRequest& request) {
    pulse_.loopLock(loop_);
    request_ = request;
    lastAsked_ = request.asked;
    Wake();
    pulse_.loopUnlock(loop_);
}

void SamplePlayer::Wake() {
    api_->defer_enable(wake_, 1);
}

void SamplePlayer::OnWake(pa_mainloop_api* /*api*/, pa_defer_event* /*event*/, void* player) {
    auto* self = static_cast<SamplePlayer*>(player);
    self->api_->defer_enable(self->wake_, 0);
    self->Advance(Clock::now());
    self->ScheduleTimer();
}

void SamplePlayer::OnTimer(pa_mainloop_api* /*api*/, pa_time_event* /*event*/,
                           const timeval* /*at*/, void* player) {
    static_cast<SamplePlayer*>(player)->Wake();
}

void SamplePlayer::OnContextState(pa_context* /*context*/, void* player) {
    static_cast<SamplePlayer*>(player)->Wake();
}

void SamplePlayer::OnUploadState(pa_stream* /*stream*/, void* player) {
    static_cast<SamplePlayer*>(player)->Wake();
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
    context_ = pulse_.contextNew(api_, "Orvel");
    if (context_ == nullptr) {
        SayOnceSilent("no memory for a connection");
        request_.reset();
        return;
    }
    pulse_.contextSetStateCallback(context_, &SamplePlayer::OnContextState, this);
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
        uploading_.resize(uploading_.size() + kSilenceAfterToneMs * kToneSampleRate / 1000, 0);
        uploadingShape_ = tone;
        upload_ = pulse_.streamNew(context_, SampleName(tone).c_str(), &format, nullptr);
        if (upload_ == nullptr) {
            GiveUpConnection();
            return;
        }
        pulse_.streamSetStateCallback(upload_, &SamplePlayer::OnUploadState, this);
        if (pulse_.streamConnectUpload(upload_, uploading_.size() * sizeof(uploading_[0])) < 0) {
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
    self->Wake();
}

void SamplePlayer::Disconnect() {
    if (playing_ != nullptr) {
        pulse_.operationCancel(playing_);
        pulse_.operationUnref(playing_);
        playing_ = nullptr;
    }
    // Nothing of a connection given up is of interest any more, least of all on the way out.
    if (upload_ != nullptr) {
        pulse_.streamSetStateCallback(upload_, nullptr, nullptr);
    }
    if (context_ != nullptr) {
        pulse_.contextSetStateCallback(context_, nullptr, nullptr);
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

void SamplePlayer::ScheduleTimer() {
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
    if (context_ != nullptr && !request_) {
        consider(lastAsked_ + kIdleClose);
    }
    // Each of these waits on a connection, through which the timer reads the loop's clock.
    if (!next || context_ == nullptr) {
        api_->time_restart(timer_, nullptr);
        return;
    }
    const auto wait = std::max(std::chrono::ceil<std::chrono::microseconds>(*next - Clock::now()),
                               std::chrono::microseconds::zero());
    pulse_.contextRestartTimer(context_, timer_,
                               pulse_.rtclockNow() + static_cast<pa_usec_t>(wait.count()));
}

std::string SamplePlayer::ServerError() const {
    return context_ != nullptr ? pulse_.strerror(pulse_.contextErrno(context_)) : "no connection";
}

}  // namespace orvel
