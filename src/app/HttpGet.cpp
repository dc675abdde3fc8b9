#include "app/HttpGet.h"

#include "app/CurlHandle.h"

#include <QFile>

namespace orvanto {

namespace {

constexpr long kConnectTimeoutSeconds = 30;
// A reply that stalls this long ends the request, so publishing cannot hang for good.
constexpr long kStalledSeconds = 60;
constexpr long kMaxRedirections = 10;
const QByteArray kUserAgent = QByteArrayLiteral("Orvanto/1.0");

// What the callbacks of one transfer fill in.
struct Transfer {
    HttpReply reply;
    QFile file;
    bool fileTried = false;
    const std::atomic<bool>* abort = nullptr;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    QString line = QString::fromLatin1(data, static_cast<qsizetype>(bytes));
    while (line.endsWith(u'\n') || line.endsWith(u'\r')) {
        line.chop(1);
    }
    if (line.startsWith(QLatin1String("HTTP/"))) {
        // A new reply: after a redirection only the last one counts.
        HttpReply& reply = transfer.reply;
        reply.headerLines.clear();
        reply.statusLine = line;
        reply.reasonPhrase = ReasonPhraseOf(line);
        reply.statusCode = line.section(u' ', 1, 1, QString::SectionSkipEmpty).toInt();
    }
    if (!line.isEmpty()) {
        transfer.reply.headerLines << line;
    }
    return bytes;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!transfer.fileTried) {
        transfer.fileTried = true;
        if (!transfer.file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            transfer.reply.fileError =
                QStringLiteral("Error opening file: ") + transfer.file.errorString();
        }
    }
    // Without a file the body is dropped; the request itself went through all the same.
    if (transfer.file.isOpen() && bytes > 0) {
        transfer.file.write(data, static_cast<qint64>(bytes));
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

}  // namespace

QString ReasonPhraseOf(const QString& statusLine) {
    const qsizetype version = statusLine.indexOf(u' ');
    if (version < 0) {
        return {};
    }
    const qsizetype code = statusLine.indexOf(u' ', version + 1);
    return code < 0 ? QString() : statusLine.mid(code + 1).trimmed();
}

HttpReply HttpGet(const HttpRequest& request, const std::atomic<bool>& abort) {
    Transfer transfer;
    transfer.abort = &abort;
    transfer.file.setFileName(request.resultFile);

    const CurlList headers(curl_slist_append(
        nullptr, (QByteArrayLiteral("Accept: ") + QByteArray(kAcceptedTypes)).constData()));
    const QByteArray proxy = request.proxy.trimmed().toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    // Last, so it is cleaned up while everything it points to still exists.
    const CurlEasy curl(curl_easy_init());
    if (!curl) {
        transfer.reply.error = QStringLiteral("libcurl could not start a transfer");
        return transfer.reply;
    }
    CURL* handle = curl.get();

    curl_easy_setopt(handle, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirections);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent.constData());
    // An empty proxy switches off any proxy of the environment as well.
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.constData());
    bool portOk = false;
    const int proxyPort = request.proxyPort.trimmed().toInt(&portOk);
    if (!proxy.isEmpty() && portOk && proxyPort > 0 && proxyPort <= 65535) {
        curl_easy_setopt(handle, CURLOPT_PROXYPORT, static_cast<long>(proxyPort));
    }
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    SetTransferLimits(handle, kConnectTimeoutSeconds, kStalledSeconds, &OnProgress, &transfer,
                      errorText);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        transfer.reply.replied = false;
        transfer.reply.error = errorText[0] != '\0' ? QString::fromLocal8Bit(errorText)
                                                    : QString::fromUtf8(curl_easy_strerror(result));
        return transfer.reply;
    }
    transfer.reply.replied = true;
    if (transfer.reply.statusCode == 0) {
        long code = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
        transfer.reply.statusCode = static_cast<int>(code);
    }
    // A reply without a body still leaves a result file, so no earlier page is shown for it.
    if (!transfer.fileTried) {
        OnBody(nullptr, 0, 0, &transfer);
    }
    return transfer.reply;
}

}  // namespace orvanto
