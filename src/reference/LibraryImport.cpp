#include "reference/LibraryImport.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "platform/TextCodec.h"
#include "reference/ReferenceLibrary.h"

#include <QFile>
#include <QVariantList>

#include <array>
#include <utility>

namespace orvanto {

namespace {

// Longer lines are not library lines; they stop an import rather than fill a record.
constexpr qsizetype kMaxLineBytes = 1000;
// The width of the call and locator columns of a library text file.
constexpr qsizetype kColumnWidth = 14;
// Band flags for 144 MHz, 432 MHz, 1,3 GHz, 2,3 GHz, 3,4 GHz, 5,7 GHz and 10 GHz: their bits in
// the band mask.
constexpr std::array<int, 7> kBandBits = {4096, 2048, 1024, 512, 256, 128, 64};
constexpr int kVhfLastActive = 2002;
constexpr int kExLastActive = -2003;
// How often the super-check-partial import reports its progress.
constexpr int kScpStatusEvery = 1000;

// Reads a text file line by line, refusing lines that are too long or hold control bytes.
class LineReader {
public:
    enum class Status { Line, End, Error };

    LineReader(QFile& file, const QString& path) : file_(file), path_(path) {}

    Status Next(QString& line) {
        if (file_.atEnd()) {
            return Status::End;
        }
        QByteArray bytes = file_.readLine(kMaxLineBytes + 3);
        ++number_;
        if (!bytes.endsWith('\n') && !file_.atEnd()) {
            error_ = QStringLiteral("Line %1 of %2 is longer than %3 characters")
                         .arg(number_)
                         .arg(path_)
                         .arg(kMaxLineBytes);
            return Status::Error;
        }
        if (bytes.endsWith('\n')) {
            bytes.chop(1);
        }
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
        }
        if (bytes.size() > kMaxLineBytes) {
            error_ = QStringLiteral("Line %1 of %2 is longer than %3 characters")
                         .arg(number_)
                         .arg(path_)
                         .arg(kMaxLineBytes);
            return Status::Error;
        }
        for (const char byte : bytes) {
            const auto u = static_cast<unsigned char>(byte);
            if ((u < 0x20 && byte != '\t') || u == 0x7f) {
                error_ = QStringLiteral("Line %1 of %2 holds binary data, not text")
                             .arg(number_)
                             .arg(path_);
                return Status::Error;
            }
        }
        line = DecodeText(bytes);
        return Status::Line;
    }

    int Number() const { return number_; }
    const QString& Error() const { return error_; }

private:
    QFile& file_;
    const QString& path_;
    int number_ = 0;
    QString error_;
};

bool IsBlank(QStringView line) {
    for (const QChar ch : line) {
        if (ch != u' ' && ch != u'\t') {
            return false;
        }
    }
    return true;
}

void DeleteAllRecords(Table& library) {
    library.SetFiltered(false);
    library.CancelRange();
    // From the end, so each delete leaves the rows before it where they are.
    while (!library.IsEmpty()) {
        library.Last();
        library.Delete();
    }
}

// Reads the lines a file begins with; an error text refuses the file.
using ReadHeader = std::function<QString(LineReader&)>;
// Appends the records of the lines; an error text, or an empty text when the whole file was
// read.
using ReadLines = std::function<QString(LineReader&, LibraryImportResult&)>;

// Opens the file and reads its header (when the format has one): a file refused there leaves
// the library as it was. Then replaces the library's records by what readLines appends, in
// one transaction.
LibraryImportResult RunImport(Table& library, const QString& path, bool quietWhenMissing,
                              const ReadHeader& readHeader, const ReadLines& readLines) {
    LibraryImportResult result;
    QFile file(path);
    if (!file.exists()) {
        result.outcome = quietWhenMissing ? LibraryImportResult::Outcome::FileMissing
                                          : LibraryImportResult::Outcome::Failed;
        result.error = QStringLiteral("I/O error: file %1 not found").arg(path);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = LibraryImportResult::Outcome::Failed;
        result.error =
            QStringLiteral("I/O error: cannot open file %1: %2").arg(path, file.errorString());
        return result;
    }
    LineReader reader(file, path);
    if (readHeader) {
        if (QString error = readHeader(reader); !error.isEmpty()) {
            result.outcome = LibraryImportResult::Outcome::Failed;
            result.error = std::move(error);
            return result;
        }
    }
    try {
        library.StartTransaction();
        DeleteAllRecords(library);
        result.replaced = true;
        result.error = readLines(reader, result);
        library.Commit();
    } catch (const DbError& error) {
        result.error = error.Message();
        // Keep what was written before the failure, if the table still takes it; a failure
        // while deleting the old records leaves them all.
        bool kept = false;
        if (result.replaced && library.InTransaction()) {
            try {
                library.Commit();
                kept = true;
            } catch (const DbError&) {
            }
        }
        if (!kept) {
            if (library.InTransaction()) {
                library.Rollback();
            }
            result.records = 0;
            result.replaced = false;
        }
    }
    if (!result.error.isEmpty()) {
        result.outcome = LibraryImportResult::Outcome::Failed;
    }
    return result;
}

// A header error reads like the box shown for a bad EDI file, with the library's own expected
// text.
QString HeaderError(const QString& path) {
    return QStringLiteral("Error: file ") + path +
           QStringLiteral(" is not an vaild edi file (line") + QString::number(1) +
           QStringLiteral(" must be '") + QStringLiteral("Napacna vrstica 1!") +
           QStringLiteral("')");
}

QString MissingBandFlags(int line, const QString& path) {
    return QStringLiteral("Line %1 of %2: the band flags are missing").arg(line).arg(path);
}

// The text up to the first space of the column (empty when there is no space), and the rest
// of the line after the column's 14 characters.
QString TakeColumn(QStringView& rest) {
    const qsizetype space = rest.indexOf(u' ');
    QString value = space < 0 ? QString() : rest.left(space).toString();
    rest = rest.size() > kColumnWidth ? rest.mid(kColumnWidth) : QStringView();
    return value;
}

// Line 1 must be the header; line 2 is skipped.
QString ReadVhfHeader(LineReader& reader, const QString& path) {
    QString line;
    const LineReader::Status header = reader.Next(line);
    if (header == LineReader::Status::Error) {
        return reader.Error();
    }
    if (header != LineReader::Status::Line || line != kLibraryHeader) {
        return HeaderError(path);
    }
    if (reader.Next(line) == LineReader::Status::Error) {
        return reader.Error();
    }
    return {};
}

QString ReadVhfLines(Table& library, LineReader& reader, LibraryImportResult& result,
                     const QString& path, const LibraryImportStatus& status) {
    QString line;
    // The import stops where nothing but blanks remain; a blank line with more text after it is
    // a station line without band flags.
    int firstPendingBlank = 0;
    for (;;) {
        const LineReader::Status read = reader.Next(line);
        if (read == LineReader::Status::End) {
            return {};
        }
        if (read == LineReader::Status::Error) {
            return reader.Error();
        }
        if (IsBlank(line)) {
            if (firstPendingBlank == 0) {
                firstPendingBlank = reader.Number();
            }
            continue;
        }
        if (firstPendingBlank != 0) {
            return MissingBandFlags(firstPendingBlank, path);
        }
        QStringView rest = line;
        const QString call = TakeColumn(rest);
        const QString firstLocator = TakeColumn(rest);
        const QString secondLocator = TakeColumn(rest);
        int qrv = 0;
        for (std::size_t band = 0; band < kBandBits.size(); ++band) {
            const auto at = static_cast<qsizetype>(band);
            if (at >= rest.size()) {
                return MissingBandFlags(reader.Number(), path);
            }
            const QChar flag = rest[at];
            if (flag < u'0' || flag > u'9') {
                return QStringLiteral("'%1' is not a valid integer value (line %2 of %3)")
                    .arg(flag)
                    .arg(reader.Number())
                    .arg(path);
            }
            qrv += kBandBits[band] * (flag.unicode() - u'0');
        }
        for (const QString& locator : {firstLocator, secondLocator}) {
            if (!locator.isEmpty()) {
                library.AppendRecord({call, locator, qrv, kVhfLastActive});
                ++result.records;
            }
        }
        ++result.lines;
        if (status) {
            status(LibraryImportStatusText(result.lines));
        }
    }
}

QString ReadExLines(Table& library, LineReader& reader, LibraryImportResult& result) {
    QString line;
    for (;;) {
        const LineReader::Status read = reader.Next(line);
        if (read == LineReader::Status::End) {
            return {};
        }
        if (read == LineReader::Status::Error) {
            return reader.Error();
        }
        const qsizetype space = line.indexOf(u' ');
        const QString call = space < 0 ? QString() : line.left(space);
        QString info = line.mid(space + 1);
        info.remove(u' ');
        library.AppendRecord({call, QVariant(), 0, kExLastActive, info});
        ++result.lines;
        ++result.records;
    }
}

QString ReadScpLines(Table& library, LineReader& reader, LibraryImportResult& result,
                     const LibraryImportStatus& status) {
    QString line;
    for (;;) {
        const LineReader::Status read = reader.Next(line);
        if (read == LineReader::Status::Error) {
            return reader.Error();
        }
        if (read == LineReader::Status::End) {
            if (status) {
                status(LibraryImportStatusText(result.lines));
            }
            return {};
        }
        const QString call = line.simplified().section(u' ', 0, 0);
        if (call.isEmpty() || call.startsWith(u'#')) {
            continue;
        }
        library.AppendRecord({call.toUpper()});
        ++result.lines;
        ++result.records;
        if (status && result.lines % kScpStatusEvery == 0) {
            status(LibraryImportStatusText(result.lines));
        }
    }
}

}  // namespace

QString LibraryImportStatusText(int lines) {
    return QStringLiteral("Imported ") + QString::number(lines) +
           QStringLiteral(" QSOs to Library!");
}

LibraryImportResult ImportLibraryVhf(Table& library, const QString& path,
                                     const LibraryImportStatus& status) {
    return RunImport(
        library, path, true, [&](LineReader& reader) { return ReadVhfHeader(reader, path); },
        [&](LineReader& reader, LibraryImportResult& result) {
            return ReadVhfLines(library, reader, result, path, status);
        });
}

LibraryImportResult ImportExchangeList(Table& library, const QString& path) {
    return RunImport(library, path, false, {},
                     [&](LineReader& reader, LibraryImportResult& result) {
                         return ReadExLines(library, reader, result);
                     });
}

LibraryImportResult ImportSuperCheckPartial(Table& library, const QString& path,
                                            const LibraryImportStatus& status) {
    return RunImport(library, path, false, {},
                     [&](LineReader& reader, LibraryImportResult& result) {
                         return ReadScpLines(library, reader, result, status);
                     });
}

}  // namespace orvanto
