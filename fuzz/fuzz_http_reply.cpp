// What a results server sends back is anything: the status line's reason phrase and the reply
// body shown in the detail memo must come out of any bytes without a crash, the phrase as the
// text after the status code, the body as lines without line ends or "<br>" tags in them.
#include "app/HttpGet.h"
#include "app/PublishText.h"
#include "platform/TextCodec.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first line is a header line as the transfer takes it (bytes as Latin-1, without its
    // line end); the rest is the body.
    const qsizetype newline = bytes.indexOf('\n');
    QString line = QString::fromLatin1(newline < 0 ? bytes : bytes.first(newline));
    while (line.endsWith(u'\r')) {
        line.chop(1);
    }
    const QByteArray body = newline < 0 ? QByteArray() : bytes.sliced(newline + 1);

    const QString phrase = orvanto::ReasonPhraseOf(line);
    Check(phrase == phrase.trimmed() && line.trimmed().endsWith(phrase));
    // A well-formed status line: the phrase is what follows the code.
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/[^ ]+ [0-9]{3} (.*)$"));
    if (const QRegularExpressionMatch match = statusLine.match(line); match.hasMatch()) {
        Check(phrase == match.captured(1).trimmed());
    }
    const QStringList failed = orvanto::FailedRequestLines(404, phrase);
    Check(failed.size() == 3 && failed.back().endsWith(phrase));

    static const QRegularExpression lineTag(QStringLiteral("<br>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = orvanto::ReplyDetailLines(body);
    for (const QString& text : lines) {
        Check(!text.contains(u'\r') && !text.contains(u'\n') && !text.contains(lineTag));
    }
    if (!body.contains('<') && !body.contains('\r') && !body.contains('\n')) {
        Check(body.isEmpty() ? lines.isEmpty() : lines == QStringList{orvanto::DecodeText(body)});
    }
    return 0;
}
