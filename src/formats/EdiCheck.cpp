/*
 * Checks an EDI contest log and returns findings tagged with line numbers. CheckEdi refuses
 * oversized input, decodes and splits the text, and hands the lines to a Checker. Run finds the
 * [Remarks], [QSORecords;N] and [END;...] markers in that order. It then checks the header keys,
 * each QSO line and the header's claimed totals. Header checks store key values and contest dates
 * in the Checker, which the QSO and claim checks read later, so CheckHeader must run before
 * CheckQsos. Findings are gathered in check order and stably sorted by line at the end.
 */
#include "formats/EdiCheck.h"

#include "formats/EdiFormat.h"
#include "log/Bands.h"
#include "log/BaseCall.h"
#include "platform/TextCodec.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <optional>

namespace orvanto {

namespace {

// How much of a bad value a finding quotes.
constexpr qsizetype kQuoted = 40;

// Longer values are cut to 40 characters plus "...", and the quotes go around the cut text.
QString Quoted(const QString& text) {
    return u'\'' + (text.size() > kQuoted ? text.left(kQuoted) + QStringLiteral("...") : text) +
           u'\'';
}

// An empty view does not pass, so AllDigits also rejects empty fields; only ASCII 0 to 9 qualify.
bool AllDigits(QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<qint64> Number(QStringView text) {
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.mid(1) : text;
    // At most nine digits keep the value far inside qint64. A lone '-' or a leading '+' gives no
    // number. Example: "-42" gives -42, and "1234567890" gives none.
    if (!AllDigits(digits) || digits.size() > 9) {
        return std::nullopt;
    }
    const qint64 value = digits.toLongLong();
    return negative ? -value : value;
}

bool IsLocator(QStringView text) {
    if (text.size() != 6) {
        return false;
    }
    // Each character is compared after toUpper, so "jn75ab" passes; the pairs must be A-R, 0-9 and
    // A-X.
    const auto in = [](QChar c, char16_t from, char16_t to) {
        const char16_t u = c.toUpper().unicode();
        return u >= from && u <= to;
    };
    return in(text[0], u'A', u'R') && in(text[1], u'A', u'R') && in(text[2], u'0', u'9') &&
           in(text[3], u'0', u'9') && in(text[4], u'A', u'X') && in(text[5], u'A', u'X');
}

QDate DateOfDigits(QStringView digits) {
    if (digits.size() != 8 || !AllDigits(digits)) {
        return {};
    }
    // An impossible day or month yields an invalid QDate, which callers treat like malformed text.
    return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
}

class Checker {
public:
    explicit Checker(const QStringList& lines) : lines_(lines) {}

    QList<EdiFinding> Run() {
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            // Every line is length-checked, including lines later checked as header or QSO lines;
            // numbers start at 1.
            if (lines_[i].size() > kEdiMaxLineLength) {
                Add(static_cast<int>(i + 1),
                    QStringLiteral("line longer than %1 characters").arg(kEdiMaxLineLength));
            }
        }
        if (Line(1) != kEdiFirstLine) {
            Add(1, QStringLiteral("the first line must be '%1', not %2")
                       .arg(kEdiFirstLine, Quoted(Line(1))));
        }
        const int remarks = Find(2, [](const QString& l) { return l == kEdiRemarks; });
        const int records = Find(remarks > 0 ? remarks + 1 : 2,
                                 [](const QString& l) { return l.startsWith(kEdiQsoRecords); });
        const int end = Find(records > 0 ? records + 1 : 2,
                             [](const QString& l) { return l.startsWith(kEdiEnd); });
        const int last = static_cast<int>(lines_.size());
        const int headerEnd = remarks > 0 ? remarks : records > 0 ? records : last + 1;
        CheckHeader(headerEnd);
        if (remarks == 0) {
            Add(headerEnd, QStringLiteral("the '[Remarks]' line is missing"));
        }
        if (records == 0) {
            // Missing-marker findings use one line past the file, so they sort after every real
            // line.
            Add(last + 1, QStringLiteral("the '[QSORecords;N]' line is missing"));
        }
        if (end == 0) {
            Add(last + 1, QStringLiteral("the '[END;...]' line is missing"));
        }
        if (records > 0) {
            CheckQsos(records, end > 0 ? end : last + 1);
        }
        // A stable sort keeps findings on the same line in the order they were added.
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const EdiFinding& a, const EdiFinding& b) { return a.line < b.line; });
        return findings_;
    }

private:
    const QString& Line(int number) const {
        // Numbers outside 1 to the line count return a static empty string that outlives every
        // call, so Find and the checks may ask for any number.
        static const QString kNone;
        return number >= 1 && number <= lines_.size() ? lines_[number - 1] : kNone;
    }

    template <typename Predicate>
    int Find(int from, Predicate matches) const {
        for (int n = from; n <= lines_.size(); ++n) {
            if (matches(Line(n))) {
                return n;
            }
        }
        // 0 means not found; real lines start at 1.
        return 0;
    }

    void Add(int line, const QString& text) { findings_.append({line, text}); }

    // The key lines between line 2 and the given line.
    void CheckHeader(int headerEnd) {
        constexpr int kKeys = static_cast<int>(kEdiHeaderKeys.size());
        std::array<int, kKeys> at{};  // line of each key, 0 when missing
        int furthest = -1;            // the latest key seen so far in key order
        // Once a line is missing, extra or out of order, the keys after it are off their lines
        // for that reason alone; only a key off its line without such a cause is reported.
        bool shifted = false;
        for (int n = 2; n < headerEnd; ++n) {
            const QString& line = Line(n);
            // The line takes the first key, in kEdiHeaderKeys order, that it starts with.
            const auto key = std::find_if(kEdiHeaderKeys.begin(), kEdiHeaderKeys.end(),
                                          [&](QLatin1String k) { return line.startsWith(k); });
            if (key == kEdiHeaderKeys.end()) {
                Add(n, QStringLiteral("not a header line: %1").arg(Quoted(line)));
                shifted = true;
                continue;
            }
            const int index = static_cast<int>(key - kEdiHeaderKeys.begin());
            // A repeat is reported and its value dropped; the first occurrence's value stands.
            if (at[index] > 0) {
                Add(n, QStringLiteral("key '%1' repeated (first on line %2)")
                           .arg(*key)
                           .arg(at[index]));
                shifted = true;
                continue;
            }
            at[index] = n;
            // Example: after keys 0 and 1, key 3 gives index 3 above furthest+1 = 2, so key 2 was
            // skipped and later keys are not reported for their line numbers.
            shifted = shifted || index > furthest + 1;  // keys before it are missing here
            // index equals furthest only for a repeat, which is handled above, so this branch
            // means the key came after a later key. Its value is still stored below.
            if (index < furthest) {
                shifted = true;
                Add(n, QStringLiteral("key '%1' out of place: it belongs before '%2' (line %3)")
                           .arg(*key, kEdiHeaderKeys[furthest])
                           .arg(at[furthest]));
            } else if (n != EdiKeyLine(index) && !shifted) {
                shifted = true;
                Add(n, QStringLiteral("key '%1' on line %2, where readers expect it on line %3")
                           .arg(*key)
                           .arg(n)
                           .arg(EdiKeyLine(index)));
            }
            furthest = std::max(furthest, index);
            // The value is the line's text after its first kEdiKeyLength characters.
            values_[index] = line.mid(kEdiKeyLength);
            valueLines_[index] = n;
        }
        for (int index = 0; index < kKeys; ++index) {
            if (at[index] > 0) {
                continue;
            }
            // A missing key is reported on the line of the next key present, or at headerEnd when
            // none follows, so it sorts where it would have stood.
            int next = headerEnd;
            for (int later = index + 1; later < kKeys; ++later) {
                if (at[later] > 0) {
                    next = at[later];
                    break;
                }
            }
            Add(next, QStringLiteral("key '%1' missing").arg(kEdiHeaderKeys[index]));
        }
        CheckHeaderValues();
    }

    // A key not seen gives nothing, so callers skip their check instead of testing a value; a key
    // present with an empty value gives an empty string.
    std::optional<QString> Value(QLatin1String key) const {
        for (std::size_t i = 0; i < kEdiHeaderKeys.size(); ++i) {
            if (kEdiHeaderKeys[i] == key && valueLines_[i] > 0) {
                return values_[i];
            }
        }
        return std::nullopt;
    }

    // Returns 0 for a key not seen; callers ask only after Value found the key.
    int ValueLine(QLatin1String key) const {
        for (std::size_t i = 0; i < kEdiHeaderKeys.size(); ++i) {
            if (kEdiHeaderKeys[i] == key) {
                return valueLines_[i];
            }
        }
        return 0;
    }

    void CheckHeaderValues() {
        if (const auto date = Value(QLatin1String("TDate="))) {
            const QString& text = *date;
            const qsizetype semicolon = text.indexOf(u';');
            // Without a semicolon the whole text is the start and the end stays invalid, so the
            // TDate is reported.
            start_ = DateOfDigits(semicolon < 0 ? text : text.left(semicolon));
            end_ = semicolon < 0 ? QDate() : DateOfDigits(text.mid(semicolon + 1));
            if (!start_.isValid() || !end_.isValid()) {
                Add(ValueLine(QLatin1String("TDate=")),
                    QStringLiteral("TDate %1 is not two dates yyyymmdd;yyyymmdd")
                        .arg(Quoted(*date)));
                // Clearing both dates turns off the century choice and the date-range check in
                // CheckQso.
                start_ = end_ = QDate();
            } else if (start_ > end_) {
                Add(ValueLine(QLatin1String("TDate=")),
                    QStringLiteral("TDate %1 ends before it starts").arg(Quoted(*date)));
                start_ = end_ = QDate();
            }
        }
        // Whitespace alone counts as empty; a missing PCall key is reported by CheckHeader
        // instead.
        if (const auto call = Value(QLatin1String("PCall=")); call && call->trimmed().isEmpty()) {
            Add(ValueLine(QLatin1String("PCall=")), QStringLiteral("PCall is empty"));
        }
        if (const auto wwl = Value(QLatin1String("PWWLo=")); wwl && !IsLocator(*wwl)) {
            Add(ValueLine(QLatin1String("PWWLo=")),
                QStringLiteral("PWWLo %1 is not a six-character locator").arg(Quoted(*wwl)));
        }
        if (const auto band = Value(QLatin1String("PBand=")); band && BandIndex(*band) == 0) {
            Add(ValueLine(QLatin1String("PBand=")),
                QStringLiteral("PBand %1 is not a known band").arg(Quoted(*band)));
        }
    }

    // The QSO lines lie between the [QSORecords;N] line and the line `after`.
    void CheckQsos(int records, int after) {
        const QString& recordsLine = Line(records);
        const QString announced =
            recordsLine.mid(kEdiQsoRecords.size(), recordsLine.size() - kEdiQsoRecords.size() - 1);
        const int count = after - records - 1;
        const auto n = recordsLine.endsWith(u']') ? Number(announced) : std::nullopt;
        if (!n) {
            Add(records, QStringLiteral("%1 is not '[QSORecords;N]'").arg(Quoted(recordsLine)));
        } else if (*n != count) {
            // QString::arg fills both %1 with n, and the second arg fills %2.
            Add(records, QStringLiteral("[QSORecords;%1] announces %1 QSO lines, the file has %2")
                             .arg(*n)
                             .arg(count));
        }
        // Once any line's points cannot be read, the sum stays empty for the rest of the loop, and
        // CheckClaims then skips the QSO and point claims.
        std::optional<qint64> points = 0;
        int valid = 0;
        QHash<QString, int> firstOfKey;
        for (int line = records + 1; line < after; ++line) {
            const std::optional<qint64> linePoints = CheckQso(line, firstOfKey);
            points = points && linePoints ? std::optional(*points + *linePoints) : std::nullopt;
            // A valid QSO is neither a duplicate nor without points.
            if (linePoints && *linePoints > 0 && !Line(line).endsWith(QLatin1String(";D"))) {
                ++valid;
            }
        }
        CheckClaims(points ? std::optional(valid) : std::nullopt, points);
    }

    // Checks one QSO line; returns its points, none when they cannot be read.
    std::optional<qint64> CheckQso(int line, QHash<QString, int>& firstOfKey) {
        const QStringList f = Line(line).split(u';');
        // With the wrong field count, this is the line's only finding, and its points count as
        // unreadable.
        if (f.size() != kEdiQsoFields) {
            Add(line,
                QStringLiteral("%1 fields, a QSO line has %2").arg(f.size()).arg(kEdiQsoFields));
            return std::nullopt;
        }
        const QString& date = f[0];
        QDate qsoDate;
        if (date.size() == 6 && AllDigits(date) && start_.isValid()) {
            // The century comes from the TDate start year (a start year of 1999 gives 1900);
            // without a valid TDate, 2000 is used.
            const int century = start_.year() - start_.year() % 100;
            qsoDate = QDate(century + date.left(2).toInt(), date.mid(2, 2).toInt(),
                            date.mid(4, 2).toInt());
        } else if (date.size() == 6 && AllDigits(date)) {
            qsoDate =
                QDate(2000 + date.left(2).toInt(), date.mid(2, 2).toInt(), date.mid(4, 2).toInt());
        }
        if (!qsoDate.isValid()) {
            Add(line, QStringLiteral("date %1 is not yymmdd").arg(Quoted(date)));
        } else if (start_.isValid() && (qsoDate < start_ || qsoDate > end_)) {
            // Reached only with a valid start, and end_ is valid whenever start_ is.
            Add(line, QStringLiteral("date %1 lies outside the contest's TDate").arg(Quoted(date)));
        }
        const QString& time = f[1];
        // hh may be at most 23 and mm at most 59.
        if (time.size() != 4 || !AllDigits(time) || time.left(2).toInt() > 23 ||
            time.mid(2).toInt() > 59) {
            Add(line, QStringLiteral("time %1 is not hhmm").arg(Quoted(time)));
        }
        if (f[2].trimmed().isEmpty()) {
            Add(line, QStringLiteral("the call is empty"));
        }
        if (f[3].size() != 1 || !AllDigits(f[3])) {
            Add(line, QStringLiteral("mode code %1 is not 0 to 9").arg(Quoted(f[3])));
        }
        // An empty sent number fails here, while an empty received number is allowed below.
        if (!AllDigits(f[5])) {
            Add(line, QStringLiteral("sent number %1 is not a number").arg(Quoted(f[5])));
        }
        if (!f[7].isEmpty() && !AllDigits(f[7])) {  // empty: none received
            Add(line, QStringLiteral("received number %1 is not a number").arg(Quoted(f[7])));
        }
        // A contest that exchanges a number instead of a locator leaves the locator empty.
        const bool numberInstead = f[9].isEmpty() && AllDigits(f[8]);
        // Example: an empty field 9 with "017" in field 8 skips the locator check; with field 8
        // also empty, the locator is still reported.
        if (!numberInstead && !IsLocator(f[9])) {
            Add(line,
                QStringLiteral("locator %1 is not a six-character locator").arg(Quoted(f[9])));
        }
        // Negative points count as a number and are summed as they are.
        const auto points = Number(f[10]);
        if (!points) {
            Add(line, QStringLiteral("points %1 are not a number").arg(Quoted(f[10])));
        }
        // Lines marked 'D' and lines with an empty call never enter the first-seen table, so a
        // marked duplicate does not shadow later lines.
        if (f[14] != u"D" && !f[2].trimmed().isEmpty()) {
            // The key joins the upper-case base call and the mode code, so one station in two
            // modes is not a duplicate.
            const QString key = MakeBaseCall(f[2].trimmed().toUpper()) + u';' + f[3];
            const auto first = firstOfKey.constFind(key);
            if (first != firstOfKey.constEnd()) {
                Add(line, QStringLiteral("%1 in mode %2 was logged on line %3 already; the "
                                         "duplicate is not marked 'D'")
                              .arg(Quoted(f[2]), f[3])
                              .arg(*first));
            } else {
                // Only the first line of each key is stored, so every later unmarked line refers
                // back to that one.
                firstOfKey.insert(key, line);
            }
        }
        // Points are returned even when other fields have findings.
        return points;
    }

    // The claims are checked only when every QSO line's points could be read.
    void CheckClaims(std::optional<int> valid, std::optional<qint64> points) {
        const auto first = [](const QString& value) { return Number(value.section(u';', 0, 0)); };
        if (const auto qsos = Value(QLatin1String("CQSOs=")); qsos && valid) {
            const auto claimed = first(*qsos);
            // An unreadable claim gives an empty optional, which never equals the count, so it is
            // reported too.
            if (claimed != *valid) {
                Add(ValueLine(QLatin1String("CQSOs=")),
                    QStringLiteral("CQSOs claims %1 QSOs, the file has %2 valid QSO lines")
                        .arg(Quoted(*qsos))
                        .arg(*valid));
            }
        }
        if (!points) {
            return;
        }
        if (const auto claimed = Value(QLatin1String("CQSOP="))) {
            // The whole CQSOP value must be a number; any ';' part makes it unreadable, and it is
            // reported.
            if (Number(*claimed) != *points) {
                Add(ValueLine(QLatin1String("CQSOP=")),
                    QStringLiteral("CQSOP claims %1 points, the QSO lines add up to %2")
                        .arg(Quoted(*claimed))
                        .arg(*points));
            }
        }
        if (const auto score = Value(QLatin1String("CToSc="))) {
            const auto multipliers = Value(QLatin1String("CWWLs="));
            // A missing or unreadable CWWLs, or one below 1, makes the factor 1. Example: 1234
            // points with CWWLs "5;..." require CToSc 6170.
            const qint64 factor =
                std::max<qint64>(multipliers ? first(*multipliers).value_or(1) : 1, 1);
            qint64 product = 0;
            // The builtin reports whether the product fits in qint64; an overflow always gives a
            // finding.
            const bool overflow = __builtin_mul_overflow(*points, factor, &product);
            if (overflow || Number(*score) != product) {
                Add(ValueLine(QLatin1String("CToSc=")),
                    QStringLiteral("CToSc claims %1, the QSO lines give %2 points x %3 "
                                   "multipliers = %4")
                        .arg(Quoted(*score))
                        .arg(*points)
                        .arg(factor)
                        .arg(product));
            }
        }
    }

    // Refers to the caller's list, which must outlive the Checker.
    const QStringList& lines_;
    QList<EdiFinding> findings_;
    // These are indexed like kEdiHeaderKeys; a valueLines_ entry of 0 marks a key not seen, which
    // Value relies on.
    std::array<QString, kEdiHeaderKeys.size()> values_{};
    std::array<int, kEdiHeaderKeys.size()> valueLines_{};
    // Both stay invalid when TDate is missing or bad; CheckHeaderValues sets them and CheckQso
    // reads them.
    QDate start_;
    QDate end_;
};

}  // namespace

QString EdiFinding::ToString() const {
    return QStringLiteral("line %1: %2").arg(line).arg(text);
}

QList<EdiFinding> CheckEdi(const QByteArray& bytes) {
    if (bytes.size() > kEdiMaxBytes) {
        return {{0, QStringLiteral("the file is larger than %1 bytes").arg(kEdiMaxBytes)}};
    }
    const QStringList lines = SplitEdiLines(DecodeText(bytes));
    return Checker(lines).Run();
}

}  // namespace orvanto
