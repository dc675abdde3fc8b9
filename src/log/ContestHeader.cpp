/*
 * Moves a ContestHeader to and from the sections of an INI-style file, with one reader and one
 * writer for each group of fields. ReadHeader and WriteHeader run all the groups in a fixed order.
 * A malformed date is the only thing that stops reading; every other missing key takes a default.
 * The later helpers work on the stored oscillator frequencies: ZeroUnreadableOscillatorFrequencies
 * repairs them in place, and ApplyHeader turns the worked bands into labels and numeric
 * transverter offsets. SortOperators compacts the operator slots.
 */
#include "log/ContestHeader.h"

#include "platform/IniFile.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace orvanto {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kResponsible = QStringLiteral("ResponsibleOperator");
const QString kOperators = QStringLiteral("Operators");
const QString kComments = QStringLiteral("Comments");

// Band 3 uses section [EquipementBand3]; readers and writers share this name, so changing it
// leaves the band sections of files written earlier unread.
QString BandSection(int band) {
    return QStringLiteral("EquipementBand%1").arg(band);
}

QString DateText(const QDate& date) {
    // An invalid date is written as an empty value, and ReadDate reads that back as today's date,
    // not as an invalid date.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A date stored as "dd.mm.yyyy", read by position; a missing or empty value is today.
bool ReadDate(const IniFile& file, const QString& key, QDate& date, ReadError& error) {
    const QString text = file.ReadString(kGeneral, key, QString());
    if (text.isEmpty()) {
        date = QDate::currentDate();
        return true;
    }
    bool dayOk = false;
    bool monthOk = false;
    bool yearOk = false;
    // Fixed positions 0-1, 3-4 and 6-9 are read and the separators are never checked, so "/" or
    // "-" work as well. A one-digit day fails because its two characters include the dot.
    const int day = text.mid(0, 2).toInt(&dayOk);
    const int month = text.mid(3, 2).toInt(&monthOk);
    const int year = text.mid(6, 4).toInt(&yearOk);
    // QDate rejects impossible combinations such as day 31 in month 2, so those are reported like
    // unreadable text.
    const QDate parsed(year, month, day);
    if (!dayOk || !monthOk || !yearOk || !parsed.isValid()) {
        error = QStringLiteral("'%1' is not a valid date").arg(text);
        return false;
    }
    date = parsed;
    return true;
}

}  // namespace

ReadError ReadGeneral(const IniFile& file, ContestHeader& h) {
    ReadError error;
    // The name is read before the dates, so it is already replaced when a date fails, while the
    // fields after the dates keep their old values.
    h.ContestName = file.ReadString(kGeneral, QStringLiteral("TName"), QString());
    // The short circuit skips TDateEnd when TDateStart fails, so the error names only the first
    // bad date, and DateStart is already updated when only DateEnd fails.
    if (!ReadDate(file, QStringLiteral("TDateStart"), h.DateStart, error) ||
        !ReadDate(file, QStringLiteral("TDateEnd"), h.DateEnd, error)) {
        return error;
    }
    h.Call = file.ReadString(kGeneral, QStringLiteral("PCall"), QString());
    // The stored index is read, then the selector falls back to its only entry.
    file.ReadInteger(kGeneral, QStringLiteral("ContestType"), 0);
    h.ContestType = 0;
    h.WWL_sent = file.ReadString(kGeneral, QStringLiteral("PWWL"), QString());
    h.Adress1 = file.ReadString(kGeneral, QStringLiteral("PAdr1"), QString());
    h.Adress2 = file.ReadString(kGeneral, QStringLiteral("PAdr2"), QString());
    h.RadioClub = file.ReadString(kGeneral, QStringLiteral("PClub"), QString());
    h.Team = file.ReadString(kGeneral, QStringLiteral("Team"), QString());
    h.LetnicaLicence = file.ReadString(kGeneral, QStringLiteral("LetnicaLicence"), QString());
    return error;
}

void ReadResponsibleOperator(const IniFile& file, ContestHeader& h) {
    h.RName = file.ReadString(kResponsible, QStringLiteral("RName"), QString());
    h.RCallSign = file.ReadString(kResponsible, QStringLiteral("RCall"), QString());
    h.RAdress1 = file.ReadString(kResponsible, QStringLiteral("RAdr1"), QString());
    h.RAdress2 = file.ReadString(kResponsible, QStringLiteral("RAdr2"), QString());
    h.RPostalCode = file.ReadString(kResponsible, QStringLiteral("RPoCo"), QString());
    h.RCity = file.ReadString(kResponsible, QStringLiteral("RCity"), h.RCity);
    h.RCountry = file.ReadString(kResponsible, QStringLiteral("RCoun"), QString());
    h.RPhone = file.ReadString(kResponsible, QStringLiteral("RPhon"), QString());
    h.RHBBS = file.ReadString(kResponsible, QStringLiteral("RHBBS"), QString());
}

void ReadBandEquipment(const IniFile& file, int band, BandEquipment& e, bool withBandSwitch) {
    const QString section = BandSection(band);
    if (withBandSwitch) {
        // Without the switch the Band flag keeps its current value, so reading equipment alone
        // never changes which bands are worked.
        e.Band = file.ReadBool(section, QStringLiteral("Band"), false);
    }
    e.Category = file.ReadString(section, QStringLiteral("PSect"), QString());
    e.TXPower = file.ReadString(section, QStringLiteral("SPowe"), QString());
    // A missing key gives "0", which OscillatorOffset reads as no transverter offset.
    e.OscilatorFrequency =
        file.ReadString(section, QStringLiteral("OscilatorFrequency"), QStringLiteral("0"));
    e.RX = file.ReadString(section, QStringLiteral("RX"), QString());
    e.TX = file.ReadString(section, QStringLiteral("TX"), QString());
    e.Antennas = file.ReadString(section, QStringLiteral("SAnte"), QString());
    e.HeightAboveGround = file.ReadString(section, QStringLiteral("HeightAboveGround"), QString());
    e.HeightAboveSea = file.ReadString(section, QStringLiteral("HeightAboveSea"), QString());
    e.KategorijaNovinci = file.ReadBool(section, QStringLiteral("KategorijaNovinci"), false);
}

void ReadOperators(const IniFile& file, ContestHeader& h) {
    for (int n = 1; n <= kOperatorSlots; ++n) {
        // Keys are 1-based (Op1 to Op24) while the slots are 0-based.
        OperatorSlot& slot = h.Operators[n - 1];
        slot.Call = file.ReadString(kOperators, QStringLiteral("Op%1").arg(n), QString());
        slot.Checked = file.ReadBool(kOperators, QStringLiteral("Op%1Checked").arg(n), false);
    }
}

void ReadComments(const IniFile& file, ContestHeader& h) {
    h.SameCommentForAllBands = file.ReadBool(kComments, QStringLiteral("SingleComment"), true);
    for (int k = 0; k < kCommentCount; ++k) {
        const QString section = kComments + QString::number(k);
        QStringList lines;
        // Lines are read from Ln0 up to the first missing key. A gap drops every line after it,
        // and a section without Ln0 gives an empty comment.
        for (int line = 0; file.ValueExists(section, QStringLiteral("Ln%1").arg(line)); ++line) {
            lines << file.ReadString(section, QStringLiteral("Ln%1").arg(line), QString());
        }
        // Each list is replaced whole, so lines from a previous header never remain.
        h.Comments[k] = lines;
    }
}

ReadError ReadHeader(const IniFile& file, ContestHeader& h) {
    // A date error ends reading before the other groups, which then keep their previous contents.
    if (ReadError error = ReadGeneral(file, h); !error.isEmpty()) {
        return error;
    }
    ReadResponsibleOperator(file, h);
    for (int band = 1; band <= kBandCount; ++band) {
        // The contest-file form, so each band's worked switch is read too.
        ReadBandEquipment(file, band, h.Band(band), true);
    }
    ReadOperators(file, h);
    ReadComments(file, h);
    return {};
}

void WriteGeneral(IniFile& file, const ContestHeader& h) {
    file.WriteString(kGeneral, QStringLiteral("TName"), h.ContestName);
    file.WriteString(kGeneral, QStringLiteral("TDateStart"), DateText(h.DateStart));
    file.WriteString(kGeneral, QStringLiteral("TDateEnd"), DateText(h.DateEnd));
    file.WriteString(kGeneral, QStringLiteral("PCall"), h.Call);
    file.WriteString(kGeneral, QStringLiteral("PWWL"), h.WWL_sent);
    file.WriteString(kGeneral, QStringLiteral("PAdr1"), h.Adress1);
    file.WriteString(kGeneral, QStringLiteral("PAdr2"), h.Adress2);
    // The index is written even though ReadGeneral discards it and sets 0.
    file.WriteInteger(kGeneral, QStringLiteral("ContestType"), h.ContestType);
    file.WriteString(kGeneral, QStringLiteral("PClub"), h.RadioClub);
    file.WriteString(kGeneral, QStringLiteral("Team"), h.Team);
    file.WriteString(kGeneral, QStringLiteral("LetnicaLicence"), h.LetnicaLicence);
}

void WriteResponsibleOperator(IniFile& file, const ContestHeader& h) {
    file.WriteString(kResponsible, QStringLiteral("RName"), h.RName);
    file.WriteString(kResponsible, QStringLiteral("RCall"), h.RCallSign);
    file.WriteString(kResponsible, QStringLiteral("RAdr1"), h.RAdress1);
    file.WriteString(kResponsible, QStringLiteral("RAdr2"), h.RAdress2);
    file.WriteString(kResponsible, QStringLiteral("RPoCo"), h.RPostalCode);
    file.WriteString(kResponsible, QStringLiteral("RCity"), h.RCity);
    file.WriteString(kResponsible, QStringLiteral("RCoun"), h.RCountry);
    file.WriteString(kResponsible, QStringLiteral("RPhon"), h.RPhone);
    file.WriteString(kResponsible, QStringLiteral("RHBBS"), h.RHBBS);
}

void WriteBandEquipment(IniFile& file, int band, const BandEquipment& e, bool withBandSwitch) {
    const QString section = BandSection(band);
    if (withBandSwitch) {
        file.WriteBool(section, QStringLiteral("Band"), e.Band);
    }
    file.WriteString(section, QStringLiteral("PSect"), e.Category);
    file.WriteString(section, QStringLiteral("SPowe"), e.TXPower);
    file.WriteString(section, QStringLiteral("OscilatorFrequency"), e.OscilatorFrequency);
    file.WriteString(section, QStringLiteral("RX"), e.RX);
    file.WriteString(section, QStringLiteral("TX"), e.TX);
    file.WriteString(section, QStringLiteral("SAnte"), e.Antennas);
    file.WriteString(section, QStringLiteral("HeightAboveGround"), e.HeightAboveGround);
    file.WriteString(section, QStringLiteral("HeightAboveSea"), e.HeightAboveSea);
    file.WriteBool(section, QStringLiteral("KategorijaNovinci"), e.KategorijaNovinci);
}

void WriteOperators(IniFile& file, const ContestHeader& h) {
    for (int n = 1; n <= kOperatorSlots; ++n) {
        const OperatorSlot& slot = h.Operators[n - 1];
        file.WriteString(kOperators, QStringLiteral("Op%1").arg(n), slot.Call);
        file.WriteBool(kOperators, QStringLiteral("Op%1Checked").arg(n), slot.Checked);
    }
}

void WriteComments(IniFile& file, const ContestHeader& h) {
    file.WriteBool(kComments, QStringLiteral("SingleComment"), h.SameCommentForAllBands);
    for (int k = 0; k < kCommentCount; ++k) {
        const QString section = kComments + QString::number(k);
        // Clearing the section first keeps a shorter comment from leaving stale Ln keys behind,
        // which ReadComments would read back as extra lines.
        file.EraseSection(section);
        for (qsizetype line = 0; line < h.Comments[k].size(); ++line) {
            file.WriteString(section, QStringLiteral("Ln%1").arg(line), h.Comments[k][line]);
        }
    }
}

bool WriteHeader(IniFile& file, const ContestHeader& h) {
    // All groups are written under one Batch, and WriteHeader returns what batch.Finish() reports;
    // the individual writes are not checked.
    IniFile::Batch batch(file);
    WriteGeneral(file, h);
    WriteResponsibleOperator(file, h);
    for (int band = 1; band <= kBandCount; ++band) {
        WriteBandEquipment(file, band, h.Band(band), true);
    }
    WriteOperators(file, h);
    WriteComments(file, h);
    return batch.Finish();
}

std::optional<double> OscillatorOffset(const QString& text) {
    bool ok = false;
    // QLocale::c() fixes "." as the decimal point whatever the system locale, and spaces around
    // the number are trimmed. An empty text does not convert, so an emptied field counts as
    // unreadable.
    const double offset = QLocale::c().toDouble(text.trimmed(), &ok);
    // "inf" and "nan" are numbers to the parser but no frequency.
    return ok && std::isfinite(offset) ? std::optional<double>(offset) : std::nullopt;
}

QString OscillatorFrequencyError(int band, const QString& text) {
    // For band 5 with "abc" the text is "'abc' is not a valid floating point value
    // (OscilatorFrequency of <label of band 5>, [EquipementBand5])".
    return QStringLiteral("'%1' is not a valid floating point value (OscilatorFrequency of %2, "
                          "[%3])")
        .arg(text, BandLabel(band), BandSection(band));
}

QStringList ZeroUnreadableOscillatorFrequencies(ContestHeader& h) {
    QStringList messages;
    for (int band = 1; band <= kBandCount; ++band) {
        BandEquipment& e = h.Band(band);
        // Only worked bands are checked; an unworked band may keep an unreadable text, which
        // ApplyHeader skips as well.
        if (e.Band && !OscillatorOffset(e.OscilatorFrequency)) {
            messages << OscillatorFrequencyError(band, e.OscilatorFrequency) +
                            QStringLiteral(": taken as 0");
            // After this pass every worked band reads as a number, so ApplyHeader on the same
            // header reports no error.
            e.OscilatorFrequency = QStringLiteral("0");
        }
    }
    return messages;
}

AppliedHeader ApplyHeader(const ContestHeader& h) {
    AppliedHeader applied;
    for (int band = 1; band <= kBandCount; ++band) {
        const BandEquipment& e = h.Band(band);
        // Unworked bands get no label and keep offset 0 in the result.
        if (!e.Band) {
            continue;
        }
        // The label is added before the offset is checked, so on an error the failing band is the
        // last entry of bands.
        applied.bands << BandLabel(band);
        const std::optional<double> offset = OscillatorOffset(e.OscilatorFrequency);
        if (!offset) {
            applied.error = OscillatorFrequencyError(band, e.OscilatorFrequency);
            // The first bad band ends the pass: later worked bands are neither listed nor given
            // offsets.
            return applied;
        }
        // Offsets are indexed by band number with slot 0 unused, which is why the array holds
        // kBandCount + 1 entries.
        applied.transverterOffsets[band] = *offset;
    }
    return applied;
}

void SortOperators(ContestHeader& h) {
    // Empty slots are dropped here, so a checked flag on a slot without a call is lost.
    std::vector<OperatorSlot> listed;
    for (const OperatorSlot& slot : h.Operators) {
        if (!slot.Call.isEmpty()) {
            listed.push_back(slot);
        }
    }
    // The stable sort keeps calls that differ only in case, such as "ab" and "AB", in their
    // original slot order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const OperatorSlot& a, const OperatorSlot& b) {
                         return a.Call.compare(b.Call, Qt::CaseInsensitive) < 0;
                     });
    // All slots are cleared before copying, so the slots after the listed ones end up empty: {"B",
    // "", "a"} becomes {"a", "B", "", ...}.
    h.Operators.fill(OperatorSlot{});
    std::copy(listed.begin(), listed.end(), h.Operators.begin());
}

}  // namespace orvanto
