// The keyer's cwdaemon line: the daemon times the text itself; the keyer expands the macros,
// hands over speed, PTT and text, and waits for the daemon to say it has played it.

#include "keyer/CWKeyer.h"
#include "keyer/CwDaemonLink.h"
#include "keyer/Morse.h"

namespace orvanto {

namespace {

// How long past the expected end of its playing a daemon may take to say it has played a
// message, and the step in which the keyer looks for its answer.
constexpr std::int64_t kDaemonMarginUs = 2'000'000;
constexpr int kDaemonPollMs = 1;
// A last look for an answer already on its way when the margin has run out.
constexpr int kDaemonLastLookMs = 100;

}  // namespace

CwDaemonLink* TCWKeyer::BeginDaemonMessage() {
    std::lock_guard lock(lineMutex_);
    auto* link = line_ == LineCwDaemon ? dynamic_cast<CwDaemonLink*>(keyLine_.get()) : nullptr;
    if (link == nullptr || !link->IsOpen()) {
        return nullptr;
    }
    daemonText_.clear();
    daemonSpeed_ = 0;
    daemonEndUs_ = clock_->NowUs();
    daemonFailed_ = false;
    return link;
}

bool TCWKeyer::FlushToDaemon() {
    const QByteArray text = CwDaemonLink::Translate(daemonText_, shortPauseChar_.load());
    // Pauses alone key nothing: they wait for what follows them (at the end of the message,
    // they are dropped, so PTT is not held for them).
    const bool keyable =
        std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '~'; });
    if (!keyable) {
        return true;
    }
    daemonText_.clear();
    // PTT's delay runs before the first text.
    if (!WaitUntil(deadline_, true)) {
        return true;
    }
    const int wpm = std::min(speed_.load(), CwDaemonLink::kMaxSpeed);
    bool sent = false;
    {
        std::lock_guard lock(lineMutex_);
        if (wpm != daemonSpeed_) {
            daemon_->SetSpeed(wpm);
            daemonSpeed_ = wpm;
        }
        sent = daemon_->SendText(text);
    }
    if (!sent) {
        DaemonFailed();
        return false;
    }
    // The daemon plays what it is sent one after the other.
    daemonEndUs_ = std::max(daemonEndUs_, clock_->NowUs()) + DaemonPlayingUs(text, wpm);
    return true;
}

TCWKeyer::DaemonWait TCWKeyer::WaitForDaemon(qsizetype sent) {
    if (!FlushToDaemon()) {
        return DaemonWait::Stopped;
    }
    const std::int64_t giveUp = daemonEndUs_ + kDaemonMarginUs;
    while (!abort_) {
        CwDaemonLink::Answer answer = CwDaemonLink::Answer::Pending;
        {
            std::lock_guard lock(lineMutex_);
            answer = daemon_->Poll(0);
            if (answer == CwDaemonLink::Answer::Pending && clock_->NowUs() >= giveUp) {
                answer = daemon_->Poll(kDaemonLastLookMs);
                if (answer == CwDaemonLink::Answer::Pending) {
                    answer = CwDaemonLink::Answer::Refused;
                }
            }
        }
        if (answer == CwDaemonLink::Answer::Played) {
            // PTT drops now: the daemon has played the message.
            deadline_ = clock_->NowUs();
            return DaemonWait::Played;
        }
        if (answer == CwDaemonLink::Answer::Refused) {
            DaemonFailed();
            break;
        }
        if (QueueText().size() > sent) {
            return DaemonWait::MoreText;
        }
        clock_->SleepMs(kDaemonPollMs);
    }
    return DaemonWait::Stopped;
}

void TCWKeyer::SendKeyboardToDaemon() {
    // What came before "$K" goes first; then each typed character the moment it appears.
    if (!FlushToDaemon()) {
        return;
    }
    qsizetype k = 0;
    while (!abort_) {
        const QString text = Snapshot(keyboardText_);
        const KeyboardText typed = TypedKeyboardText(text);
        if (k >= typed.length && typed.ended) {
            break;
        }
        if (k < typed.length) {
            daemonText_ += text[k++];
            if (!FlushToDaemon()) {
                return;
            }
            continue;
        }
        bool refused = false;
        {
            std::lock_guard lock(lineMutex_);
            refused = daemon_->Poll(0) == CwDaemonLink::Answer::Refused;
        }
        if (refused) {
            DaemonFailed();
            return;
        }
        clock_->SleepMs(kDaemonPollMs);
    }
}

void TCWKeyer::DaemonFailed() {
    daemonFailed_ = true;
    // The message ends as if aborted: the daemon is told to drop it, PTT goes off.
    abort_ = true;
    const QString error = daemon_->NoAnswerMessage();
    Post([this, error] {
        if (lineErrorHook_) {
            lineErrorHook_(error);
        }
    });
}

std::int64_t TCWKeyer::DaemonPlayingUs(const QByteArray& text, int wpm) const {
    // Our own timing at the daemon's speed; the daemon's differs a little, the margin covers it.
    const std::int64_t dot = RoundHalfToEven(60000, 48LL * wpm);
    const auto gap = [dot](int ratio) { return dot * ratio / 10; };
    std::int64_t ms = 0;
    for (const char c : text) {
        if (c == ' ') {
            ms += gap(wordGapRatio_);
        } else if (c == '~') {
            ms += gap(shortPauseRatio_);
        } else {
            const QString elements = MorseElements(QChar::fromLatin1(c == '*' ? '+' : c));
            for (qsizetype i = 0; i < elements.size(); ++i) {
                ms += elements[i] == u'.' ? dot : gap(dashRatio_);
                ms += i + 1 < elements.size() ? gap(elementGapRatio_) : gap(charGapRatio_);
            }
        }
    }
    return ms * 1000;
}

}  // namespace orvanto
