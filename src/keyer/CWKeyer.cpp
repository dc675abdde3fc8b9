/*
 * Keys CW text, macros and paddle input on a worker thread, while the main thread only queues text
 * and changes settings. Enqueue appends to a shared queue; each RunPass of the thread's loop takes
 * the queue up, opens or checks the key line through PortCheck, raises PTT, walks the text in
 * SendMessage, then drops PTT or holds it for a repeat, and with no text it polls the parallel
 * paddle. All timing runs off one absolute microsecond deadline_ that KeyDown, KeyUp, PTTAt and
 * the gap steps advance, so a late wake-up shortens the next wait instead of stretching the
 * message. lineMutex_ guards the key line, queueMutex_ the queue and textMutex_ the shared
 * strings; whatever the main thread must see goes through Post or RunOnMain.
 */
#include "keyer/CWKeyer.h"

#include "keyer/CwDaemonLink.h"
#include "keyer/Morse.h"
#include "keyer/ParallelKeyLine.h"
#include "keyer/SerialKeyLine.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace orvanto {

namespace {

// Parallel-port status register: contact of either paddle clears the first bit; the others
// are cleared by the dash and the dot paddle.
constexpr std::uint8_t kNoContact = 0x40;
constexpr std::uint8_t kDashOpen = 0x10;
constexpr std::uint8_t kDotOpen = 0x20;

// Used when the constructor gets no sidetone, so the shown calls on sidetone_ need no null check.
class SilentSidetone : public Sidetone {
public:
    void On(int) override {}
    void Off() override {}
};

// SCHED_FIFO at the top priority where permitted, else as high as RLIMIT_RTPRIO allows, else
// the lowest nice value RLIMIT_NICE allows: element edges must not wait for other threads.
void RaiseThreadPriority() {
    sched_param param{};
    const int top = sched_get_priority_max(SCHED_FIFO);
    param.sched_priority = top;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) {
        return;
    }
    rlimit limit{};
    // A current limit of 0 allows no real-time priority, so the second attempt is skipped;
    // otherwise the priority is the smaller of that limit and the scheduler's maximum.
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0) {
        param.sched_priority =
            static_cast<int>(std::min<rlim_t>(static_cast<rlim_t>(top), limit.rlim_cur));
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) {
            return;
        }
    }
    if (getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // A nice limit of n allows a nice value down to 20 - n, so a limit of 25 gives -5; the
        // result is clamped at -20.
        const int lowest = std::max(-20, 20 - static_cast<int>(limit.rlim_cur));
        const auto thread = static_cast<id_t>(::gettid());
        // Only ever lowers the nice value; a failed setpriority is ignored and the thread keeps
        // running as it is.
        if (lowest < getpriority(PRIO_PROCESS, thread)) {
            (void)setpriority(PRIO_PROCESS, thread, lowest);
        }
    }
}

}  // namespace

// The default line factory: name is the serial port name or the cwdaemon address, and lptBase
// matters only to the parallel line. Any other selector, LineNone included, gives nullptr, and
// PortCheck then keeps no line.
std::unique_ptr<KeyLine> TCWKeyer::MakeLine(int line, const QString& name, int lptBase) {
    if (line == LineSerial) {
        return std::make_unique<SerialKeyLine>(name);
    }
    if (line == LineParallel) {
        return std::make_unique<ParallelKeyLine>(lptBase);
    }
    if (line == LineCwDaemon) {
        return std::make_unique<CwDaemonLink>(name);
    }
    return nullptr;
}

TCWKeyer::TCWKeyer() : TCWKeyer(std::make_unique<SteadyKeyerClock>(), MakeLine, MakeSidetone()) {}

// mainContext_ is created in the constructing thread; Post and RunOnMain compare against its
// thread to tell the main thread from the keyer thread.
TCWKeyer::TCWKeyer(std::unique_ptr<KeyerClock> clock, LineFactory lines,
                   std::unique_ptr<Sidetone> sidetone)
    : clock_(std::move(clock)),
      lineFactory_(std::move(lines)),
      sidetone_(std::move(sidetone)),
      mainContext_(std::make_unique<QObject>()) {
    if (!sidetone_) {
        sidetone_ = std::make_unique<SilentSidetone>();
    }
    // Dot and dash lengths must exist before the first message or paddle element.
    RecomputeTiming();
}

TCWKeyer::~TCWKeyer() {
    Stop();
}

// --- main-thread side

void TCWKeyer::Enqueue(const QString& text) {
    // The lamp goes green at once, before the thread raises PTT; a paddle session sets lampColour_
    // to red instead. The thread rereads the queue at every step, so text appended during a
    // message is sent with it.
    lampColour_ = Lamp::Green;
    ShowLamp(Lamp::Green);
    std::lock_guard lock(queueMutex_);
    queue_.append(text);
}

// SendMessage clears the queue only when the message ends, so this stays true for the whole
// message.
bool TCWKeyer::Sending() const {
    std::lock_guard lock(queueMutex_);
    return !queue_.isEmpty();
}

// Read in RunPass's idle branch, where it drops a PTT held for an immediate repeat.
void TCWKeyer::EndRepeat() {
    releaseHold_ = true;
}

// The queue is emptied first so the thread finds nothing more to send; abort_ ends the current
// waits and element loops, and releaseHold_ drops a repeat hold.
void TCWKeyer::AbortSending() {
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
    }
    abort_ = true;
    releaseHold_ = true;
}

void TCWKeyer::RequestPortCheck() {
    portCheckPending_ = true;
}

// The line is opened before LineKeysPTT is asked, so PTT works on a line chosen just now; when the
// line cannot key PTT, nothing changes and no delay is waited.
void TCWKeyer::PTT(bool on) {
    {
        std::lock_guard lock(lineMutex_);
        if (on) {
            OpenLine();
        }
        if (!LineKeysPTT()) {
            return;
        }
        SetPTTLine(on);
        ShowLamp(on ? lampColour_.load() : Lamp::Off);
        pttOn_ = on;
    }
    if (on) {
        // The PTT delay runs after lineMutex_ is released and ends early on an abort.
        WaitUntil(clock_->NowUs() + pttDelay_.load() * 1000LL, true);
    }
}

void TCWKeyer::Tune(bool on) {
    // A daemon stops tuning before its PTT drops; the other lines drop PTT first.
    const bool keyUpFirst = !on && line_ == LineCwDaemon;
    if (!keyUpFirst) {
        PTT(on);
    }
    {
        std::lock_guard lock(lineMutex_);
        // The key follows the current PTT state; the sidetone sounds only with the monitor on.
        if (keyLine_ && keyLine_->IsOpen()) {
            keyLine_->SetKey(on, pttOn_);
        }
        if (on && monitor_) {
            sidetone_->On(speakerDivisor_);
        } else {
            sidetone_->Off();
        }
        keyDown_ = on;
        tuning_ = on;
    }
    if (keyUpFirst) {
        PTT(false);
    }
}

// Ratios are in tenths of a dot (RecomputeTiming and GapLength divide by 10): a dash ratio of 30
// gives a dash of three dots. Negative ratios become 0.
void TCWKeyer::SetRatios(int dashRatio, int elementGapRatio, QChar shortPauseChar,
                         int shortPauseRatio, int wordGapRatio, int charGapRatio) {
    dashRatio_ = std::max(0, dashRatio);
    elementGapRatio_ = std::max(0, elementGapRatio);
    shortPauseChar_ = shortPauseChar.unicode();
    shortPauseRatio_ = std::max(0, shortPauseRatio);
    wordGapRatio_ = std::max(0, wordGapRatio);
    charGapRatio_ = std::max(0, charGapRatio);
    RecomputeTiming();
}

// Speeds outside 5 to 70 WPM are refused and the old speed stays; a new speed takes effect at the
// next RecomputeTiming, which runs for each character.
bool TCWKeyer::SetSpeed(int wpm) {
    if (wpm < 5 || wpm > 70) {
        return false;
    }
    speed_ = wpm;
    return true;
}

void TCWKeyer::SetMonitor(bool on) {
    monitor_ = on;
    sidetone_->Enable(on);
}

// A pause of 0 means an immediate repeat with PTT held (see RunPass); a positive pause is handed
// to the main thread's repeat timer through repeatHook_.
void TCWKeyer::SetAutoRepeat(bool on, int pauseMs) {
    repeatPause_ = std::max(0, pauseMs);
    autoRepeat_ = on;
}

// An out-of-range line falls back to LineNone; lineChanged_ is set only when the value really
// changes, so the thread shuts the old line once.
void TCWKeyer::SetLine(int line) {
    if (line < LineNone || line > LineCwDaemon) {
        line = LineNone;
    }
    if (line_.exchange(line) != line) {
        lineChanged_ = true;
    }
}

// A changed port name, like a changed line, makes the next pass shut the line so it is reopened
// under the new name.
void TCWKeyer::SetComPortName(const QString& name) {
    std::lock_guard lock(textMutex_);
    if (comPortName_ != name) {
        comPortName_ = name;
        lineChanged_ = true;
    }
}

void TCWKeyer::SetCwDaemonAddress(const QString& hostPort) {
    std::lock_guard lock(textMutex_);
    if (cwDaemonAddress_ != hostPort) {
        cwDaemonAddress_ = hostPort;
        lineChanged_ = true;
    }
}

void TCWKeyer::SetLPTBase(int address) {
    if (lptBase_.exchange(address) != address) {
        lineChanged_ = true;
    }
}

void TCWKeyer::SetPTTDelay(int ms) {
    pttDelay_ = std::max(0, ms);
}
void TCWKeyer::SetSpeakerDivisor(int divisor) {
    speakerDivisor_ = divisor;
}
void TCWKeyer::SetPaddleConnected(bool connected) {
    paddleConnected_ = connected;
}

// Waited in PaddlePass after the VFO B set and clear hooks have run; negative delays become 0.
void TCWKeyer::SetVFOBDelays(int setDelayMs, int clearDelayMs) {
    vfobSetDelay_ = std::max(0, setDelayMs);
    vfobClearDelay_ = std::max(0, clearDelayMs);
}

void TCWKeyer::SetCallText(const QString& call) {
    std::lock_guard lock(textMutex_);
    callText_ = call;
}

void TCWKeyer::SetKeyboardText(const QString& text) {
    std::lock_guard lock(textMutex_);
    keyboardText_ = text;
}

void TCWKeyer::SetVFOAActive(bool active) {
    vfoaActive_ = active;
}

// Used only by ExpandCorrection; without a splitter, any changed call is sent whole.
void TCWKeyer::SetCallSplitter(std::function<CallParts(const QString&)> split) {
    split_ = std::move(split);
}

void TCWKeyer::SetVFOBHooks(std::function<void()> set, std::function<void()> clear) {
    vfobSet_ = std::move(set);
    vfobClear_ = std::move(clear);
}

void TCWKeyer::SetStatusHook(std::function<void(const QString&)> hook) {
    statusHook_ = std::move(hook);
}

void TCWKeyer::SetLampHook(std::function<void(Lamp)> hook) {
    lampHook_ = std::move(hook);
}

void TCWKeyer::SetRepeatTimerHook(std::function<void(bool)> hook) {
    repeatHook_ = std::move(hook);
}

void TCWKeyer::SetLineErrorHook(std::function<void(const QString&)> hook) {
    lineErrorHook_ = std::move(hook);
}

// The call most recently sent through "$C", daemon messages included.
QString TCWKeyer::LastCall() const {
    std::lock_guard lock(textMutex_);
    return lastCall_;
}

// --- the thread

void TCWKeyer::Start() {
    // A second Start while the thread runs does nothing.
    if (thread_.joinable()) {
        return;
    }
    quit_ = false;
    finished_ = false;
    // The thread raises its own priority, runs passes until quit_, then releases the line and sets
    // finished_, which Stop polls.
    thread_ = std::thread([this] {
        RaiseThreadPriority();
        while (!quit_) {
            RunPass();
        }
        ShutDown();
        finished_ = true;
    });
}

// With no thread running, the line is released here directly.
void TCWKeyer::Stop() {
    if (!thread_.joinable()) {
        ShutDown();
        return;
    }
    quit_ = true;
    abort_ = true;
    // The thread may be waiting for a VFO B command to run here.
    if (QThread::currentThread() == mainContext_->thread()) {
        while (!finished_) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    thread_.join();
}

// One pass of the keyer loop: a whole message, one paddle step or one idle step of 5 ms.
void TCWKeyer::RunPass() {
    // The old line is shut first, so the following PortCheck opens the newly chosen one.
    if (lineChanged_.exchange(false)) {
        ShutDown();
    }
    if (portCheckPending_) {
        PortCheck();
    }
    if (!QueueText().isEmpty()) {
        PortCheck();
        abort_ = false;
        releaseHold_ = false;
        // Ratios or speed may have changed since the last message; the first edge is timed from
        // now.
        RecomputeTiming();
        deadline_ = clock_->NowUs();
        // With daemon_ set, SendMessage collects the text into daemonText_ instead of keying it.
        daemon_ = BeginDaemonMessage();
        // PTTAt adds the PTT delay to deadline_, so the first element waits for it.
        PTTAt(true);
        // -1 marks that no element has been keyed yet; KeyUp sets it to the time of each key-up
        // edge.
        lastKeyUpUs_ = -1;
        SendMessage();
        if (daemon_ && abort_) {
            std::lock_guard lock(lineMutex_);
            daemon_->Abort();
        }
        const bool aborted = abort_;
        if (aborted) {
            // The element being keyed ends; the gap after it does not.
            if (keyDown_) {
                KeyUp(0);
            }
            deadline_ = std::min(deadline_, clock_->NowUs());
        }
        // Only an immediate repeat (pause 0) keeps PTT up between sendings; the main thread is
        // told through repeatHook_(true).
        holdingForRepeat_ = !aborted && autoRepeat_ && repeatPause_ == 0;
        if (holdingForRepeat_) {
            Post([this] {
                if (repeatHook_) {
                    repeatHook_(true);
                }
            });
        } else {
            // PTT drops as the last element ends: a trailing pause or a character the table
            // does not hold is not held on the air.
            if (!aborted && lastKeyUpUs_ >= 0) {
                deadline_ = lastKeyUpUs_;
            }
            PTTAt(false);
            if (!aborted) {
                // After an abort the repeat hook is not called; otherwise it is told whether a
                // timed repeat should run.
                const bool enable = autoRepeat_ && repeatPause_ > 0;
                Post([this, enable] {
                    if (repeatHook_) {
                        repeatHook_(enable);
                    }
                });
            }
        }
        if (daemonFailed_) {
            // Opened afresh for the next message, which asks the daemon again.
            std::lock_guard lock(lineMutex_);
            daemon_->Close();
            daemonFailed_ = false;
        }
        daemon_ = nullptr;
        // The status text is cleared once per message, and only when something was shown.
        if (!shownStatus_.isEmpty()) {
            shownStatus_.clear();
            Post([this] {
                if (statusHook_) {
                    statusHook_(QString());
                }
            });
        }
    } else if (line_ == LineParallel && paddleConnected_ && ReadPaddle()) {
        PaddlePass();
    } else {
        // PTT held for an immediate repeat drops when the repeat will not come.
        if (holdingForRepeat_ && (releaseHold_.exchange(false) || !autoRepeat_)) {
            holdingForRepeat_ = false;
            deadline_ = clock_->NowUs();
            PTTAt(false);
        }
        portCheckPending_ = false;
        // This sleep bounds how long new text or a released hold waits for the thread.
        clock_->SleepMs(5);
    }
    // An abort affects only the pass in which it arrives; the next pass starts clear.
    abort_ = false;
}

// Key and PTT are released before the line closes, so the transmitter is not left keyed; PortCheck
// and OpenLine also reach this while they hold lineMutex_.
void TCWKeyer::ShutDown() {
    std::lock_guard lock(lineMutex_);
    if (keyLine_) {
        if (keyLine_->IsOpen()) {
            keyLine_->SetKey(false, false);
            keyLine_->SetPTT(false);
            keyLine_->Close();
        }
        keyLine_.reset();
    }
    sidetone_->Off();
    if (pttOn_.exchange(false)) {
        ShowLamp(Lamp::Off);
    }
    keyDown_ = false;
    holdingForRepeat_ = false;
    // Cleared so that the next open failure is reported again.
    lastLineError_.clear();
}

// --- timing

void TCWKeyer::RecomputeTiming() {
    // Dot length in ms is 60000 / (48 × WPM): at 25 WPM, 60000 / 1200 = 50 ms, and with a dash
    // ratio of 30 the dash is 50 × 30 / 10 = 150 ms.
    const int dot = RoundHalfToEven(60000, 48LL * speed_);
    dotLength_ = dot;
    dashLength_ = RoundHalfToEven(static_cast<long long>(dot) * dashRatio_, 10);
}

// A gap is its ratio in tenths of the dot: with a 50 ms dot, a word ratio of 70 gives 350 ms.
int TCWKeyer::GapLength(Gap gap) const {
    int ratio = 0;
    switch (gap) {
        case Gap::Element:
            ratio = elementGapRatio_;
            break;
        case Gap::Character:
            ratio = charGapRatio_;
            break;
        case Gap::Word:
            ratio = wordGapRatio_;
            break;
        case Gap::ShortPause:
            ratio = shortPauseRatio_;
            break;
    }
    return RoundHalfToEven(static_cast<long long>(dotLength_) * ratio, 10);
}

// Example: 10 ms left gives 10000 / 1300 = 7 ms of sleep and about 3 ms of spinning; under 1.3 ms
// left, it only spins. It returns false only on an abort in an abortable wait, and true at once
// when the deadline has passed.
bool TCWKeyer::WaitUntil(std::int64_t deadline, bool abortable) {
    // Sleep about three quarters of the time left, then poll: the scheduler's wake-up comes
    // late by an unknown amount, the clock does not.
    int sleepMs = static_cast<int>((deadline - clock_->NowUs()) / 1300);
    if (sleepMs > 0) {
        if (!abortable) {
            clock_->SleepMs(sleepMs);
        } else {
            // In slices, so an abort during a pause is seen at once.
            while (sleepMs > 0) {
                const int slice = std::min(sleepMs, 5);
                clock_->SleepMs(slice);
                sleepMs -= slice;
                if (abort_) {
                    return false;
                }
            }
        }
    }
    while (clock_->NowUs() < deadline) {
        if (abortable && abort_) {
            return false;
        }
        clock_->Spin();
    }
    return true;
}

// Waits for deadline_ (the end of the preceding gap), keys, then moves deadline_ to the end of the
// element; the matching KeyUp waits for that. On an abort before the edge nothing is keyed and it
// returns false.
bool TCWKeyer::KeyDown(int ms) {
    // The key is up while waiting, so an abort may end the wait.
    if (!WaitUntil(deadline_, true)) {
        return false;
    }
    {
        std::lock_guard lock(lineMutex_);
        if (keyLine_ && keyLine_->IsOpen()) {
            keyLine_->SetKey(true, pttOn_);
        }
        if (monitor_) {
            sidetone_->On(speakerDivisor_);
        }
        keyDown_ = true;
    }
    deadline_ += ms * 1000LL;
    return true;
}

void TCWKeyer::KeyUp(int ms) {
    // Only an edge waits for its deadline; with the key up already, the pause just lengthens
    // (so a trailing character that keys nothing never holds PTT).
    if (keyDown_) {
        WaitUntil(deadline_);
        std::lock_guard lock(lineMutex_);
        // Checked again under the lock, since Tune on the main thread may have changed the key
        // meanwhile.
        if (keyDown_) {
            if (keyLine_ && keyLine_->IsOpen()) {
                keyLine_->SetKey(false, pttOn_);
            }
            sidetone_->Off();
            keyDown_ = false;
            // The scheduled edge time, not the time reached, so RunPass can drop PTT exactly
            // there.
            lastKeyUpUs_ = deadline_;
        }
    }
    deadline_ += ms * 1000LL;
}

// Only the serial, parallel and daemon lines key PTT, and only while open.
bool TCWKeyer::LineKeysPTT() {
    const int line = line_;
    return (line == LineSerial || line == LineParallel || line == LineCwDaemon) && keyLine_ &&
           keyLine_->IsOpen();
}

void TCWKeyer::SetPTTLine(bool on) {
    keyLine_->SetPTT(on);
}

// The lamp shows before the wait so the operator sees it at once; the lock is released during the
// wait so main-thread calls are not held up, and the line is asked again afterwards because it may
// have closed meanwhile. pttOn_ changes only when the line keys PTT.
void TCWKeyer::PTTAt(bool on) {
    std::unique_lock lock(lineMutex_);
    if (LineKeysPTT()) {
        if (on) {
            ShowLamp(lampColour_);
        }
        lock.unlock();
        WaitUntil(deadline_);
        lock.lock();
        if (LineKeysPTT()) {
            SetPTTLine(on);
        }
        if (!on) {
            ShowLamp(Lamp::Off);
        }
        pttOn_ = on;
    }
    if (on) {
        deadline_ += pttDelay_.load() * 1000LL;
    }
}

// --- sending

void TCWKeyer::SendCharacter(QChar c) {
    // Per character, so a speed change takes effect inside a message.
    RecomputeTiming();
    // Typed text comes in either case; the table holds capitals.
    const QString elements = MorseElements(c.toUpper());
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (abort_) {
            return;
        }
        if (!KeyDown(elements[i] == u'.' ? dotLength_.load() : dashLength_.load())) {
            return;
        }
        // The CPU is given up while the element runs; edge times come from deadline_, not from
        // this sleep.
        clock_->SleepMs(1);
        // No element gap after the last element: the caller adds the character gap.
        if (i + 1 < elements.size() && !abort_) {
            KeyUp(GapLength(Gap::Element));
            if (!abort_) {
                clock_->SleepMs(1);
            }
        }
    }
}

// The queue is reread at every step, so text appended meanwhile and the correction put in place of
// "$E" are both seen; j indexes the current queue.
void TCWKeyer::SendMessage() {
    qsizetype j = 0;
    while (!abort_) {
        const QString queue = QueueText();
        if (j >= queue.size()) {
            // The daemon has the text; what is queued while it plays goes after it.
            if (daemon_ && WaitForDaemon(j) == DaemonWait::MoreText) {
                continue;
            }
            break;
        }
        if (statusHook_) {
            QString shown = queue;
            shown.replace(QStringLiteral("$C"), Snapshot(callText_));
            if (daemon_ && speed_ > CwDaemonLink::kMaxSpeed) {
                shown += QStringLiteral(" (sent at %1 WPM, the most cwdaemon keys)")
                             .arg(CwDaemonLink::kMaxSpeed);
            }
            if (shown != shownStatus_) {
                shownStatus_ = shown;
                Post([this, shown] { statusHook_(shown); });
            }
        }
        const QChar c = queue[j];
        // The daemon times the text itself, pauses included; the macros are ours to expand.
        if (daemon_ && !(c == u'$' && j + 1 < queue.size())) {
            daemonText_ += c;
            ++j;
            continue;
        }
        if (c == u' ' || c.unicode() == shortPauseChar_) {
            // The key is up and the character gap is running; the pause lengthens it.
            if (queue.size() >= 2) {
                deadline_ += GapLength(c == u' ' ? Gap::Word : Gap::ShortPause) * 1000LL;
            }
            ++j;
            continue;
        }
        // An unknown macro letter skips only the "$"; the letter is then sent as a character.
        if (c == u'$' && j + 1 < queue.size()) {
            const QChar macro = queue[j + 1];
            if (macro == u'C') {
                SendCallMacro(j);
                j += 2;
            } else if (macro == u'E') {
                // j stays where it is: the correction now stands at j and is sent from its first
                // character.
                ExpandCorrection(j);
            } else if (macro == u'K') {
                SendKeyboard();
                j += 2;
            } else {
                ++j;
            }
            continue;
        }
        SendCharacter(c);
        if (abort_) {
            break;
        }
        // The last character adds no gap, so PTT can drop at its key-up edge.
        const bool last = j + 1 >= QueueText().size();
        KeyUp(last ? 0 : GapLength(Gap::Character));
        ++j;
    }
    // Cleared also after an abort; Sending turns false only here.
    std::lock_guard lock(queueMutex_);
    queue_.clear();
}

// position is the index of the "$"; the call is recorded as lastCall_ for "$E" and LastCall, also
// when the daemon sends it.
void TCWKeyer::SendCallMacro(qsizetype position) {
    const QString call = Snapshot(callText_);
    if (daemon_) {
        daemonText_ += call;
    } else {
        for (qsizetype i = 0; i < call.size() && !abort_; ++i) {
            SendCharacter(call[i]);
            if (abort_) {
                break;
            }
            // After the call as after any character: a character gap when the message goes on.
            const bool last = i + 1 == call.size() && position + 2 >= QueueText().size();
            KeyUp(last ? 0 : GapLength(Gap::Character));
        }
    }
    std::lock_guard lock(textMutex_);
    lastCall_ = call;
}

// With equal calls, or parts that match, the correction is empty and "$E" is just removed. When
// the splitter gives equal prefixes and different suffixes, the new suffix alone is sent, or with
// its prefix when it is shorter than two characters.
void TCWKeyer::ExpandCorrection(int position) {
    const QString call = Snapshot(callText_);
    const QString last = Snapshot(lastCall_);
    QString correction;
    if (call != last) {
        if (!split_) {
            correction = call;
        } else {
            const CallParts now = split_(call);
            const CallParts before = split_(last);
            if (now.prefix != before.prefix) {
                correction = call;
            } else if (now.suffix != before.suffix) {
                correction = now.suffix.size() < 2 ? now.prefix + now.suffix : now.suffix;
            }
        }
    }
    // The correction is sent in place of "$E"; sending goes on with its first character.
    std::lock_guard lock(queueMutex_);
    // The queue may have been cleared or changed by the main thread since SendMessage read it.
    if (queue_.mid(position, 2) == QStringLiteral("$E")) {
        queue_.replace(position, 2, correction);
    }
}

// Strips every trailing "$K" and marks the text as ended: "CQ$K" gives length 2, ended; "$K$K"
// gives length 0, ended; "CQ" gives length 2, not ended.
TCWKeyer::KeyboardText TCWKeyer::TypedKeyboardText(const QString& text) {
    const QString endMark = QStringLiteral("$K");
    KeyboardText typed{text.size(), false};
    while (typed.length >= endMark.size() &&
           QStringView(text).left(typed.length).endsWith(endMark)) {
        typed.length -= endMark.size();
        typed.ended = true;
    }
    return typed;
}

// Sends the text as the operator types it, k counting what was sent; it ends when everything
// before a trailing "$K" is sent, or on an abort.
void TCWKeyer::SendKeyboard() {
    if (daemon_) {
        SendKeyboardToDaemon();
        return;
    }
    qsizetype k = 0;
    while (!abort_) {
        const QString text = Snapshot(keyboardText_);
        const KeyboardText typed = TypedKeyboardText(text);
        if (k >= typed.length && typed.ended) {
            break;
        }
        if (k >= typed.length) {
            // Nothing new typed: idle in character-gap steps.
            if (!WaitUntil(deadline_, true)) {
                break;
            }
            deadline_ += GapLength(Gap::Character) * 1000LL;
            continue;
        }
        if (text[k] == u' ') {
            deadline_ += GapLength(Gap::Word) * 1000LL;
        } else {
            SendCharacter(text[k]);
            if (abort_) {
                break;
            }
            KeyUp(GapLength(Gap::Character));
        }
        ++k;
    }
}

// --- port and paddle

void TCWKeyer::PortCheck() {
    // The name is the daemon address on the daemon line, else the serial port name.
    std::lock_guard lock(lineMutex_);
    const int line = line_;
    const QString name = Snapshot(line == LineCwDaemon ? cwDaemonAddress_ : comPortName_);
    const int base = lptBase_;
    if ((line == LineSerial || line == LineCwDaemon) && keyLine_ && !name.isEmpty() &&
        keyLine_->Name() != name) {
        ShutDown();
    }
    // The parallel and daemon lines are created even with an empty name; the serial line needs
    // one.
    const bool wanted =
        line == LineParallel || line == LineCwDaemon || (line == LineSerial && !name.isEmpty());
    if (wanted && !keyLine_ && lineFactory_) {
        keyLine_ = lineFactory_(line, name, base);
    }
    if (keyLine_ && !keyLine_->IsOpen()) {
        QString error;
        // A failing error is reported once per distinct message; a successful open or ShutDown
        // clears it, so the next failure is reported again.
        if (keyLine_->Open(error)) {
            lastLineError_.clear();
        } else if (error != lastLineError_) {
            // Said once; the next message tries the port again.
            lastLineError_ = error;
            Post([this, error] {
                if (lineErrorHook_) {
                    lineErrorHook_(error);
                }
            });
        }
    }
    portCheckPending_ = false;
}

void TCWKeyer::OpenLine() {
    std::lock_guard lock(lineMutex_);
    if (lineChanged_.exchange(false)) {
        ShutDown();
    }
    PortCheck();
}

// After a failed open it does not retry at every poll; it returns nothing, which the callers read
// as 0xFF, all contacts open.
std::optional<std::uint8_t> TCWKeyer::ReadPaddle() {
    std::lock_guard lock(lineMutex_);
    if (!keyLine_ || !keyLine_->IsOpen()) {
        if (!lastLineError_.isEmpty()) {
            return std::nullopt;
        }
        PortCheck();
        if (!keyLine_ || !keyLine_->IsOpen()) {
            return std::nullopt;
        }
    }
    return keyLine_->ReadStatus();
}

// One paddle step: a release ends the session (PTT down, clear delay, VFO B clear hook), a first
// contact starts one (VFO B set hook, set delay, red lamp, PTT up).
void TCWKeyer::PaddlePass() {
    RecomputeTiming();
    const std::uint8_t status = ReadPaddle().value_or(0xFF);
    if (status & kNoContact) {
        if (paddleActive_) {
            PTT(false);
            clock_->SleepMs(vfobClearDelay_);
        }
        paddleActive_ = false;
        if (paddleVFOB_) {
            paddleVFOB_ = false;
            RunOnMain(vfobClear_);
        }
        clock_->SleepMs(1);
    } else if (paddleActive_) {
        // PTT goes up again (with its delay) only when something took it down meanwhile.
        if (vfoaActive_ && !pttOn_) {
            PTT(true);
        }
        // Not into the next element's start: its deadline is already set.
        if (deadline_ - clock_->NowUs() >= 1000) {
            clock_->SleepMs(1);
        }
    } else {
        paddleActive_ = true;
        RunOnMain(vfobSet_);
        clock_->SleepMs(vfobSetDelay_);
        lampColour_ = Lamp::Red;
        ShowLamp(Lamp::Red);
        PTT(true);
        paddleVFOB_ = true;
    }

    // Dash is read first, then dot, each after the previous element and gap have ended, so holding
    // both paddles alternates dash and dot.
    WaitUntil(deadline_);
    deadline_ = clock_->NowUs();
    std::uint8_t paddle = ReadPaddle().value_or(0xFF);
    if (!(paddle & kDashOpen)) {
        KeyDown(dashLength_);
        KeyUp(GapLength(Gap::Element));
    }
    WaitUntil(deadline_);
    paddle = ReadPaddle().value_or(0xFF);
    if (!(paddle & kDotOpen)) {
        KeyDown(dotLength_);
        KeyUp(GapLength(Gap::Element));
    }
    // With neither paddle closed, deadline_ restarts from now, so the next element is not
    // scheduled in the past.
    if ((paddle & kDashOpen) && (paddle & kDotOpen)) {
        clock_->SleepMs(1);
        deadline_ = clock_->NowUs();
    }
}

// --- helpers

QString TCWKeyer::QueueText() const {
    std::lock_guard lock(queueMutex_);
    return queue_;
}

// A copy of any of the strings guarded by textMutex_.
QString TCWKeyer::Snapshot(const QString& text) const {
    std::lock_guard lock(textMutex_);
    return text;
}

void TCWKeyer::ShowLamp(Lamp lamp) {
    Post([this, lamp] {
        if (lampHook_) {
            lampHook_(lamp);
        }
    });
}

// On the main thread fn runs at once; from the keyer thread it is queued and the caller does not
// wait.
void TCWKeyer::Post(std::function<void()> fn) {
    if (QThread::currentThread() == mainContext_->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(mainContext_.get(), std::move(fn), Qt::QueuedConnection);
}

// Blocks the keyer thread until the main thread has run fn, which is why Stop pumps events while
// waiting; an empty function is skipped.
void TCWKeyer::RunOnMain(const std::function<void()>& fn) {
    if (!fn) {
        return;
    }
    if (QThread::currentThread() == mainContext_->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(mainContext_.get(), fn, Qt::BlockingQueuedConnection);
}

}  // namespace orvanto
