#pragma once

#include "keyer/KeyLine.h"
#include "keyer/KeyerClock.h"
#include "keyer/Sidetone.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace orvanto {

class CwDaemonLink;

// A call cut into its prefix and suffix (the country table's split), for the "$E" correction.
struct CallParts {
    QString prefix;
    QString suffix;
};

// The CW keyer: turns queued text into Morse on a keying line, switches PTT around it, sounds
// the sidetone and keys from a paddle on the parallel port.
//
// The algorithm runs against an injected clock and line factory, so RunPass() (one turn of the
// keyer's loop) can be driven by a test without a thread or real time. Start() runs the same
// loop on a thread of its own at the highest priority the system grants.
//
// Threads: the setters, Enqueue, AbortSending, RequestPortCheck and the text snapshots are
// called on the thread that created the keyer (the main thread); the hooks are set before
// Start(). Every hook runs on that thread: the VFO B commands synchronously (the keyer waits
// for them), the others queued.
class TCWKeyer {
public:
    enum : int { LineNone = 0, LineSerial = 1, LineParallel = 2, LineCwDaemon = 3 };
    enum class Lamp { Off, Green, Red };
    // Opens nothing: creates the line object for the current settings. name: the serial port's
    // name for LineSerial, the daemon's address for LineCwDaemon.
    using LineFactory =
        std::function<std::unique_ptr<KeyLine>(int line, const QString& name, int lptBase)>;

    // The serial, parallel or cwdaemon line for the port setup's choice (none for LineNone). A
    // program that shares the CW port with an exclusively opened CAT port wraps this to hand the
    // serial line the CAT port's descriptor instead (SerialKeyLine's sharedFd).
    //
    // On a CwDaemonLink the keyer keys no elements: it hands the daemon the message's text (the
    // macros expanded), its speed and PTT, and ends the message when the daemon says it has
    // played it, or when it has not answered within the message's own length and a margin.
    static std::unique_ptr<KeyLine> MakeLine(int line, const QString& name, int lptBase);

    // The real clock, lines and sidetone.
    TCWKeyer();
    TCWKeyer(std::unique_ptr<KeyerClock> clock, LineFactory lines,
             std::unique_ptr<Sidetone> sidetone);
    ~TCWKeyer();
    TCWKeyer(const TCWKeyer&) = delete;
    TCWKeyer& operator=(const TCWKeyer&) = delete;

    // --- text and commands
    void Enqueue(const QString& text);
    void AbortSending();
    // True while queued text is still being keyed.
    bool Sending() const;
    // A repetition without a pause will not come: PTT held for it drops at the next turn.
    void EndRepeat();
    void RequestPortCheck();
    // Switches PTT now; switching on opens the line when it is not open yet (PTT, tune and the
    // voice keyer need no message to have opened it) and waits PTTDelay, cut short by
    // AbortSending. Used by the voice keyer too.
    void PTT(bool on);
    // Key held down for tuning, with PTT around it.
    void Tune(bool on);

    // --- settings
    void SetRatios(int dashRatio, int elementGapRatio, QChar shortPauseChar, int shortPauseRatio,
                   int wordGapRatio, int charGapRatio);
    // 5 to 70 WPM; anything else is refused (returns false, the speed stays).
    bool SetSpeed(int wpm);
    int Speed() const { return speed_.load(); }
    void SetMonitor(bool on);
    void SetAutoRepeat(bool on, int pauseMs);
    // What the port setup hands over. A change of the line, port or address closes the open line
    // at the keyer's next turn; the line is opened again when it is next needed.
    void SetLine(int line);
    void SetComPortName(const QString& name);
    void SetLPTBase(int address);
    // "host:port" of the cwdaemon for LineCwDaemon (see CwDaemonLink for the forms taken).
    void SetCwDaemonAddress(const QString& hostPort);
    void SetPTTDelay(int ms);
    void SetSpeakerDivisor(int divisor);
    void SetPaddleConnected(bool connected);
    void SetVFOBDelays(int setDelayMs, int clearDelayMs);
    int VFOBSetDelay() const { return vfobSetDelay_.load(); }
    int VFOBClearDelay() const { return vfobClearDelay_.load(); }

    // --- snapshots of the windows' state, handed in on every change
    void SetCallText(const QString& call);
    void SetKeyboardText(const QString& text);
    void SetVFOAActive(bool active);

    // --- hooks (set before Start)
    void SetCallSplitter(std::function<CallParts(const QString&)> split);
    void SetVFOBHooks(std::function<void()> set, std::function<void()> clear);
    // The message being sent, "$C" replaced by the call; empty when the message ends.
    void SetStatusHook(std::function<void(const QString&)> hook);
    void SetLampHook(std::function<void(Lamp)> hook);
    // The repeat timer: start (true) or stop (false).
    void SetRepeatTimerHook(std::function<void(bool)> hook);
    // A keying line that could not be opened, in words for the status line.
    void SetLineErrorHook(std::function<void(const QString&)> hook);

    // --- the loop
    void Start();
    // Ends the thread (key up, PTT off, line closed), serving the main-thread hooks meanwhile.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // One turn of the loop; what the thread repeats.
    void RunPass();
    // Key up, PTT off and the line closed, as at the end of the thread.
    void ShutDown();

    // --- timing, as computed for the current speed and ratios (milliseconds)
    int DotLength() const { return dotLength_.load(); }
    int DashLength() const { return dashLength_.load(); }
    bool PTTOn() const { return pttOn_.load(); }
    // The key line's state: what a port shared with CAT must show whenever it is opened.
    bool KeyIsDown() const { return keyDown_.load(); }
    QString LastCall() const;

private:
    enum class Gap { Element, Character, Word, ShortPause };

    void RecomputeTiming();
    int GapLength(Gap gap) const;
    // Returns false when the wait was abortable and AbortSending cut it short.
    bool WaitUntil(std::int64_t deadline, bool abortable = false);
    // The key goes down at the deadline (false: cut short by an abort, the key stays up).
    bool KeyDown(int ms);
    void KeyUp(int ms);
    void PTTAt(bool on);
    void SetPTTLine(bool on);
    bool LineKeysPTT();
    void SendCharacter(QChar c);
    void SendMessage();
    void SendCallMacro(qsizetype position);
    void ExpandCorrection(int position);
    void SendKeyboard();
    // Keyboard sending ends when the typed text ends with "$K" (the window may add it more than
    // once). What was typed before the end marks is keyed all the same.
    struct KeyboardText {
        qsizetype length = 0;  // the characters to key
        bool ended = false;
    };
    static KeyboardText TypedKeyboardText(const QString& text);
    void PortCheck();
    // The line as the port setup last chose it, open (when it can be opened).
    void OpenLine();

    // --- the cwdaemon line (keyer thread)
    enum class DaemonWait { Played, MoreText, Stopped };
    // The open cwdaemon link a message starts on (none when the line is another), its state
    // reset for the message.
    CwDaemonLink* BeginDaemonMessage();
    // Sends the text gathered so far; pauses with nothing keyable after them wait for it.
    bool FlushToDaemon();
    // Flushes, then waits until the daemon has played everything, more text is queued behind
    // position sent, or the message stops (abort, or a daemon that does not answer).
    DaemonWait WaitForDaemon(qsizetype sent);
    void SendKeyboardToDaemon();
    void DaemonFailed();
    std::int64_t DaemonPlayingUs(const QByteArray& text, int wpm) const;
    void PaddlePass();
    std::optional<std::uint8_t> ReadPaddle();
    void ClosePortIfChanged();

    QString QueueText() const;
    QString Snapshot(const QString& text) const;
    void Post(std::function<void()> fn);
    void RunOnMain(const std::function<void()>& fn);
    void ShowLamp(Lamp lamp);

    std::unique_ptr<KeyerClock> clock_;
    LineFactory lineFactory_;
    std::unique_ptr<Sidetone> sidetone_;

    // Shared with the main thread.
    mutable std::mutex queueMutex_;
    QString queue_;
    std::atomic<bool> abort_{false};
    std::atomic<int> speed_{20};
    std::atomic<bool> monitor_{false};
    std::atomic<int> dashRatio_{30};
    std::atomic<int> elementGapRatio_{10};
    std::atomic<int> charGapRatio_{30};
    std::atomic<int> wordGapRatio_{50};
    std::atomic<int> shortPauseRatio_{45};
    std::atomic<char16_t> shortPauseChar_{u'^'};
    std::atomic<int> dotLength_{62};
    std::atomic<int> dashLength_{186};
    std::atomic<bool> autoRepeat_{false};
    std::atomic<int> repeatPause_{3000};
    std::atomic<int> line_{LineNone};
    std::atomic<int> lptBase_{0x378};
    std::atomic<int> pttDelay_{200};
    std::atomic<int> speakerDivisor_{1491};
    std::atomic<bool> paddleConnected_{false};
    std::atomic<int> vfobSetDelay_{50};
    std::atomic<int> vfobClearDelay_{250};
    std::atomic<bool> vfoaActive_{false};
    std::atomic<bool> portCheckPending_{false};
    std::atomic<bool> lineChanged_{false};
    std::atomic<bool> pttOn_{false};
    std::atomic<bool> tuning_{false};
    std::atomic<bool> quit_{false};
    std::atomic<bool> finished_{false};
    mutable std::mutex textMutex_;
    QString comPortName_;
    QString cwDaemonAddress_ = QStringLiteral("127.0.0.1:6789");
    QString callText_;
    QString keyboardText_;
    QString lastCall_;

    // The line and the sidetone are touched by the keyer's thread and by PTT()/Tune().
    std::recursive_mutex lineMutex_;
    std::unique_ptr<KeyLine> keyLine_;
    QString lastLineError_;

    // The keyer thread's own.
    std::int64_t deadline_ = 0;
    // When the key last went up in the message being sent; -1 before its first element.
    std::int64_t lastKeyUpUs_ = -1;
    std::int64_t keyUpAt_ = 0;
    std::atomic<bool> keyDown_{false};
    // Also cleared by ShutDown, which PTT() may run on the main thread.
    std::atomic<bool> holdingForRepeat_{false};
    std::atomic<bool> releaseHold_{false};
    bool paddleActive_ = false;
    bool paddleVFOB_ = false;
    std::atomic<Lamp> lampColour_{Lamp::Green};
    QString shownStatus_;
    // The daemon of the message being sent (none on the other lines), the text gathered for it,
    // the speed it was last given and when it should have played what it was sent.
    CwDaemonLink* daemon_ = nullptr;
    QString daemonText_;
    int daemonSpeed_ = 0;
    std::int64_t daemonEndUs_ = 0;
    bool daemonFailed_ = false;

    std::function<CallParts(const QString&)> split_;
    std::function<void()> vfobSet_;
    std::function<void()> vfobClear_;
    std::function<void(const QString&)> statusHook_;
    std::function<void(Lamp)> lampHook_;
    std::function<void(bool)> repeatHook_;
    std::function<void(const QString&)> lineErrorHook_;

    std::thread thread_;
    // Declared last, destroyed first: calls still queued for it are dropped with it.
    std::unique_ptr<QObject> mainContext_;
};

}  // namespace orvanto
