/*
 * Lists the Kenwood models and drives a TS-850 over text CAT. The constructor copies the model's
 * rates and intervals and fixes two stop bits and parity 0. Commands are ASCII that ends in ";".
 * Receive cuts the buffer at each ";" and hands every answer to TakeAnswer, which acts only on a
 * 38-byte "IF" status: it stores the mode and the kHz read from it and clears noReply_. Bytes
 * after the last ";" stay buffered until the next call.
 */
#include "radio/Kenwood.h"

#include "radio/BaudRates.h"
#include "radio/RigMode.h"

#include <cmath>

namespace orvanto {

namespace {

// The single entry accepts only 4800 baud, and both its query and lock intervals are 3000 ms.
constexpr KenwoodModel kModels[] = {
    {"TS-850", "TTS_850", RateBits({kBaud4800}), kBaud4800, 3000, 3000},
};

// The mode digit of "MD" and of the "IF" answer against the rig mode code.
struct KenwoodMode {
    char digit;
    quint8 code;
};

constexpr KenwoodMode kModes[] = {
    {'1', rigmode::LSB}, {'2', rigmode::USB},      {'3', rigmode::CW},
    {'4', rigmode::FM},  {'5', rigmode::AM},       {'6', rigmode::KenwoodFSK},
    {'7', rigmode::CWR}, {'8', rigmode::Kenwood8}, {'9', rigmode::KenwoodFSKR},
};

// The "FA"/"FB" field is Hz, padded on the left with zeros to this width.
constexpr int kFrequencyDigits = 11;
// "IF", eleven digits of Hz, and the rest of the status up to and including ";".
constexpr qsizetype kStatusLength = 38;
// Counted from 0: the kHz part of the frequency, and the mode digit.
constexpr qsizetype kStatusKHzAt = 2;
// The eight digits from index 2 are the 11-digit Hz field without its last three digits, so the
// kHz comes out whole: "IF00014074000…" gives "00014074", which is 14074 kHz.
constexpr qsizetype kStatusKHzDigits = 8;
constexpr qsizetype kStatusModeAt = 29;

// The empty check stops a zero-length slice from passing as a number.
bool AllDigits(QByteArrayView text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return !text.isEmpty();
}

}  // namespace

std::span<const KenwoodModel> KenwoodModels() {
    return kModels;
}

const KenwoodModel* FindKenwoodModel(const QString& name) {
    for (const KenwoodModel& model : kModels) {
        if (name == QLatin1StringView(model.name)) {
            return &model;
        }
    }
    return nullptr;
}

TTS_850::TTS_850(const KenwoodModel& model, std::unique_ptr<PollTimer> timer)
    : TStation(std::move(timer)) {
    modelName_ = QString::fromLatin1(model.name);
    baudRates_ = model.baudRates;
    defaultBaudRate_ = model.defaultBaudRate;
    // Two stop bits whatever the model says; the catalogue entry carries no stop-bit or parity
    // field.
    stopBits_ = 2;
    parity_ = 0;
    lockInterval_ = model.lockInterval;
    SetQueryInterval(model.queryInterval);
}

QByteArray TTS_850::QueryCommand() {
    return QByteArrayLiteral("AI1;");
}

QByteArray TTS_850::FrequencyDigits(double kHz) const {
    // The value is rounded to the nearest Hz, so 7030.25 kHz becomes 7030250 Hz. NaN fails the ">=
    // 0" test, and 10^11 Hz or more does not fit in eleven digits.
    const double hz = std::round(kHz * 1000.0);
    if (!(hz >= 0) || hz >= std::pow(10.0, kFrequencyDigits)) {
        return {};
    }
    return QByteArray::number(static_cast<qint64>(hz)).rightJustified(kFrequencyDigits, '0');
}

QByteArray TTS_850::FrequencyCommand(double kHz) {
    const QByteArray digits = FrequencyDigits(kHz);
    if (digits.isEmpty()) {
        return {};
    }
    // Continuing the example, VFO A gives "FA00007030250;".
    return (useVFOA_ ? QByteArrayLiteral("FA") : QByteArrayLiteral("FB")) + digits + ';';
}

QByteArray TTS_850::ModeCommand(quint8 code) {
    QByteArray command = QByteArrayLiteral("MD");
    // A code that has no digit in kModes yields the bare "MD;".
    for (const KenwoodMode& mode : kModes) {
        if (mode.code == code) {
            command += mode.digit;
            break;
        }
    }
    return command + ';';
}

void TTS_850::Receive(const QByteArray& bytes) {
    rxBuffer_.append(bytes);
    qsizetype start = 0;
    for (qsizetype end = rxBuffer_.indexOf(';', start); end >= 0;
         end = rxBuffer_.indexOf(';', start)) {
        // Each slice keeps its ";". An answer without one is never taken.
        TakeAnswer(QByteArrayView(rxBuffer_).sliced(start, end + 1 - start));
        start = end + 1;
    }
    // The consumed text is cut once, after the loop. A partial answer stays at the front, and with
    // no ";" at all nothing is removed.
    rxBuffer_.remove(0, start);
}

void TTS_850::TakeAnswer(QByteArrayView answer) {
    // Answers of any other length or prefix are dropped without clearing noReply_.
    if (answer.size() != kStatusLength || !answer.startsWith("IF")) {
        return;
    }
    const QByteArrayView kHzDigits = answer.sliced(kStatusKHzAt, kStatusKHzDigits);
    // A garbled frequency would tune the log somewhere the radio is not.
    if (!AllDigits(kHzDigits)) {
        return;
    }
    noReply_ = false;
    quint8 code = rigmode::None;
    // An unknown digit leaves rigmode::None. The digits are unique, so the loop without a break
    // finds at most one match.
    for (const KenwoodMode& mode : kModes) {
        if (mode.digit == answer[kStatusModeAt]) {
            code = mode.code;
        }
    }
    StoreMode(code);
    // The leading zeros of the eight digits parse away: "00014074" gives 14074.0.
    StoreFrequency(kHzDigits.toByteArray().toDouble());
}

std::unique_ptr<TStation> CreateKenwoodStation(const QString& model,
                                               std::unique_ptr<PollTimer> timer) {
    const KenwoodModel* found = FindKenwoodModel(model);
    if (found == nullptr) {
        return nullptr;
    }
    return std::make_unique<TTS_850>(*found, std::move(timer));
}

QStringList KenwoodModelNames() {
    QStringList names;
    for (const KenwoodModel& model : kModels) {
        names << QString::fromLatin1(model.name);
    }
    return names;
}

}  // namespace orvanto
