/*
 * Maps manufacturer names to the model lists of the per-maker modules. CreateStation sends a model
 * to the matching maker's factory and falls back to a plain TStation. Per-model facts such as baud
 * rates, default rate and query interval are read from a temporary station built with an
 * IdlePollTimer and dropped after the call. Baud rates are held as indexes into one fixed list,
 * and each station's BaudRates is a bitmask over those indexes. The BCD and byte helpers convert
 * numbers to and from the packed big-endian forms the protocols send.
 */
#include "radio/CATFunctions.h"

#include "radio/IC.h"
#include "radio/Kenwood.h"
#include "radio/Rigctld.h"
#include "radio/Yaesu.h"

#include <algorithm>
#include <cmath>

namespace orvanto {

namespace {

// Both the first manufacturer and the only model listed for any unknown maker.
const QString kNone = QStringLiteral("NONE");

std::unique_ptr<TStation> ThrowAwayStation(const QString& model) {
    return CreateStation(model, std::make_unique<IdlePollTimer>());
}

}  // namespace

const QStringList& BaudRateList() {
    static const QStringList list = {
        QStringLiteral("Custom"), QStringLiteral("110"),    QStringLiteral("300"),
        QStringLiteral("600"),    QStringLiteral("1200"),   QStringLiteral("2400"),
        QStringLiteral("4800"),   QStringLiteral("9600"),   QStringLiteral("14400"),
        QStringLiteral("19200"),  QStringLiteral("38400"),  QStringLiteral("56000"),
        QStringLiteral("57600"),  QStringLiteral("115200"), QStringLiteral("128000"),
        QStringLiteral("256000"),
    };
    return list;
}

int BaudRateOfIndex(int index) {
    // Index 7 gives 9600. Index 0 ("Custom"), negatives and 16 or more give 0.
    return index >= 1 && index < kBaudRateCount ? BaudRateList().at(index).toInt() : 0;
}

int BaudRateIndex(const QString& rate) {
    const qsizetype index = BaudRateList().indexOf(rate);
    // A match on "Custom" at index 0 counts as not found.
    return index >= 1 ? static_cast<int>(index) : -1;
}

const QStringList& Manufacturers() {
    static const QStringList list = {kNone, QStringLiteral("ICOM"), QStringLiteral("YAESU"),
                                     QStringLiteral("KENWOOD"), QStringLiteral("HAMLIB")};
    return list;
}

QStringList ModelsOf(const QString& manufacturer) {
    if (manufacturer == u"ICOM") {
        return IcomModelNames();
    }
    if (manufacturer == u"YAESU") {
        return YaesuModelNames();
    }
    if (manufacturer == u"KENWOOD") {
        return KenwoodModelNames();
    }
    if (manufacturer == u"HAMLIB") {
        return RigctldModelNames();
    }
    // "NONE" and every unknown name list only "NONE", so ManufacturerOf("NONE") returns "NONE"
    // because it is checked first.
    return {kNone};
}

QStringList AllModels() {
    QStringList models;
    for (const QString& manufacturer : Manufacturers()) {
        models += ModelsOf(manufacturer);
    }
    return models;
}

QString ManufacturerOf(const QString& model) {
    // Manufacturers are tried in list order, and the first one listing the model wins.
    for (const QString& manufacturer : Manufacturers()) {
        if (ModelsOf(manufacturer).contains(model)) {
            return manufacturer;
        }
    }
    return {};
}

std::unique_ptr<TStation> CreateStation(const QString& model, std::unique_ptr<PollTimer> timer) {
    const QString manufacturer = ManufacturerOf(model);
    std::unique_ptr<TStation> station;
    if (manufacturer == u"ICOM") {
        station = CreateIcomStation(model, std::move(timer));
    } else if (manufacturer == u"YAESU") {
        station = CreateYaesuStation(model, std::move(timer));
    } else if (manufacturer == u"KENWOOD") {
        station = CreateKenwoodStation(model, std::move(timer));
    } else if (manufacturer == u"HAMLIB") {
        station = CreateRigctldStation(model, std::move(timer));
    }
    // Models that no branch matched get a plain TStation holding the timer.
    return station ? std::move(station) : std::make_unique<TStation>(std::move(timer));
}

bool IsKnownModel(const QString& model) {
    return !ManufacturerOf(model).isEmpty();
}

QStringList ModelBaudRates(const QString& model) {
    const std::unique_ptr<TStation> station = ThrowAwayStation(model);
    QStringList rates;
    for (int index = 1; index < kBaudRateCount; ++index) {
        // Bit i selects list entry i. RateBits({kBaud4800, kBaud9600}) sets bits 6 and 7 (0xC0),
        // which gives "4800" and "9600".
        if (station->BaudRates() & (1u << index)) {
            rates.append(BaudRateList().at(index));
        }
    }
    return rates;
}

QString ModelDefaultBaudRate(const QString& model) {
    // A default index outside the list falls back to "Custom".
    return BaudRateList().value(ThrowAwayStation(model)->DefaultBaudRate(), BaudRateList().first());
}

int ModelQueryInterval(const QString& model) {
    return ThrowAwayStation(model)->QueryInterval();
}

QByteArray EncodeBCD(int byteCount, int decimals, double value) {
    // Held to what a frequency in Hz can be; a negative value encodes as 0.
    const double scaled = std::trunc(value * std::pow(10.0, decimals));
    // Clamping to 0..9e17 keeps the value within qint64, and NaN or infinity encodes as 0.
    const qint64 n = std::isfinite(scaled) ? static_cast<qint64>(std::clamp(scaled, 0.0, 9e17)) : 0;
    QByteArray digits = QByteArray::number(n);
    // The digit count is rounded up to even so digits pair into bytes. EncodeBCD(5, 0, 14074000)
    // pads "14074000" to "0014074000", giving 00 14 07 40 00. EncodeBCD(1, 0, 123) gives "0123",
    // two bytes: 01 23.
    const qsizetype width = std::max<qsizetype>(2 * byteCount, digits.size() + digits.size() % 2);
    digits = QByteArray(width - digits.size(), '0') + digits;
    QByteArray bytes;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        bytes.append(static_cast<char>(((digits[i] - '0') << 4) | (digits[i + 1] - '0')));
    }
    return bytes;
}

double DecodeBCD(const QByteArray& bytes, int decimals) {
    double sum = 0;
    for (const char c : bytes) {
        const auto b = static_cast<quint8>(c);
        // Each byte adds two decimal digits. Bytes 01 23 with decimals 1 give 123 / 10 = 12.3.
        sum = sum * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return sum / std::pow(10.0, decimals);
}

quint64 BytesToInt(const QByteArray& bytes) {
    quint64 value = 0;
    for (const char c : bytes) {
        // Each byte shifts in 8 bits, so 01 02 gives 258. With more than 8 bytes, only the last 8
        // remain.
        value = (value << 8) | static_cast<quint8>(c);
    }
    return value;
}

}  // namespace orvanto
