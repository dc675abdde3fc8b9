#pragma once

#include "log/Bands.h"
#include "radio/Station.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace orvanto {

// The radio catalogue: manufacturers, their models, and what each model accepts; and the
// number conversions the protocols share. BandOfFrequency, CQFrequencyOfBand and FrequencyText
// come with the band list (log/Bands.h).

// The baud-rate list that stations index: 0 "Custom", 1 110, 2 300, ... 15 256000.
inline constexpr int kBaudRateCount = 16;
const QStringList& BaudRateList();
// The rate of an index (0 for "Custom" or an index outside the list).
int BaudRateOfIndex(int index);
// The index of a rate text ("4800"); -1 when it is not in the list.
int BaudRateIndex(const QString& rate);

// "NONE", "ICOM", "YAESU", "KENWOOD", "HAMLIB".
const QStringList& Manufacturers();
// The models of a manufacturer in catalogue order; "NONE" for any other name.
QStringList ModelsOf(const QString& manufacturer);
// Every model of every manufacturer, in catalogue order.
QStringList AllModels();
// The manufacturer that lists a model; empty when none does.
QString ManufacturerOf(const QString& model);

// A new station for a model name; a plain TStation for "NONE" or a name not in the catalogue.
std::unique_ptr<TStation> CreateStation(const QString& model,
                                        std::unique_ptr<PollTimer> timer = nullptr);
// Whether the catalogue knows the model ("NONE" included).
bool IsKnownModel(const QString& model);
// What a model accepts: its rates as text in index order, its default rate ("Custom" when it
// has none), its default query interval in ms.
QStringList ModelBaudRates(const QString& model);
QString ModelDefaultBaudRate(const QString& model);
int ModelQueryInterval(const QString& model);

// Packed BCD of value x 10^decimals (truncated toward zero), most significant byte first,
// left-padded with zeros to byteCount bytes (never cut when longer).
QByteArray EncodeBCD(int byteCount, int decimals, double value);
// The packed BCD bytes, most significant first, divided by 10^decimals.
double DecodeBCD(const QByteArray& bytes, int decimals);
// The big-endian unsigned value of the bytes.
quint64 BytesToInt(const QByteArray& bytes);

}  // namespace orvanto
