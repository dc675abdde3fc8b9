/*
 * Uploads a byte array to an FTP server through libcurl. SplitFtpHost checks the host field,
 * FtpUrl builds the URL, and FtpUpload runs one blocking transfer whose callbacks share a single
 * Upload record. The debug callback notes the server's 230 reply, so a failure before login is
 * reported as CannotConnect and one after it as UploadFailed. The progress callback polls the
 * caller's abort flag so the transfer can be cancelled.
 */
#include "app/FtpUpload.h"

#include "app/CurlHandle.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cstring>

namespace orvanto {

namespace {

constexpr long kTimeoutSeconds = 15;
constexpr int kDefaultFtpPort = 21;

struct Upload {
    const QByteArray* bytes = nullptr;
    qsizetype sent = 0;
    bool loggedIn = false;
    const std::atomic<bool>* abort = nullptr;
};

size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
    auto& upload = *static_cast<Upload*>(user);
    // room is libcurl's buffer size; chunk stops at the bytes still unsent, so 0 is returned once
    // all are sent, which libcurl takes as the end of the upload.
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype chunk = std::min(room, upload.bytes->size() - upload.sent);
    std::memcpy(buffer, upload.bytes->constData() + upload.sent, static_cast<size_t>(chunk));
    upload.sent += chunk;
    return static_cast<size_t>(chunk);
}

// Watches the server's replies for the one that ends the login ("230 ..."). Only what the
// server sends is looked at; the commands going out (with PASS) are not kept anywhere.
int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type == CURLINFO_HEADER_IN && size >= 3 && std::strncmp(data, "230", 3) == 0) {
        static_cast<Upload*>(user)->loggedIn = true;
    }
    return 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl abort the transfer.
    return static_cast<Upload*>(user)->abort->load() ? 1 : 0;
}

}  // namespace

bool SplitFtpHost(const QString& field, QString& host, int& port) {
    // The host is a name of letters, digits, '.', '_' and '-', or a bracketed IPv6 literal, with
    // an optional port of up to five digits: "srv:2121" gives "srv" and 2121, "[::1]" gives
    // "[::1]" and 21.
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z0-9._-]+|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = form.match(field.trimmed());
    if (!match.hasMatch()) {
        return false;
    }
    host = match.captured(1);
    port = kDefaultFtpPort;
    if (match.hasCaptured(2) && !match.captured(2).isEmpty()) {
        port = match.captured(2).toInt();
    }
    // Five digits allow up to 99999, so the range is checked: "srv:0" and "srv:70000" fail, though
    // host and port have already been set.
    return port >= 1 && port <= 65535;
}

QByteArray FtpUrl(const QString& host, int port, const QString& directory,
                  const QString& fileName) {
    QByteArray url = QByteArrayLiteral("ftp://") + host.toUtf8() + ':' + QByteArray::number(port) +
                     '/';
    QString folder = directory.trimmed();
    if (folder.startsWith(u'/')) {
        url += "%2F";
        folder.remove(0, 1);
    }
    // Empty segments from doubled or trailing slashes are skipped; each segment is percent-encoded
    // on its own.
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) {
        url += QUrl::toPercentEncoding(part) + '/';
    }
    return url + QUrl::toPercentEncoding(fileName);
}

FtpOutcome FtpUpload(const FtpTarget& target, const QByteArray& bytes,
                     const std::atomic<bool>& abort) {
    FtpOutcome outcome;
    QString host;
    int port = 0;
    if (!SplitFtpHost(target.hostField, host, port)) {
        outcome.error = QStringLiteral("not a host name: \"%1\"").arg(target.hostField);
        return outcome;
    }
    Upload upload;
    upload.bytes = &bytes;
    upload.abort = &abort;
    const QByteArray url = FtpUrl(host, port, target.directory, target.fileName);
    const QByteArray user = target.user.toUtf8();
    const QByteArray password = target.password.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    // Last: its clean-up sends QUIT, and the callbacks still see the data above.
    const CurlEasy curl(curl_easy_init());
    if (!curl) {
        outcome.error = QStringLiteral("libcurl could not start a transfer");
        return outcome;
    }
    CURL* handle = curl.get();

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    // An empty proxy string stops libcurl from taking a proxy from the environment.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_TRANSFERTEXT, 0L);
    // One CWD to the whole directory path, then the store.
    curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &OnRead);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, kTimeoutSeconds);
    // Verbose output is what makes libcurl call the debug callback that watches for the login
    // reply.
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &OnDebug);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &upload);
    // The same 15 seconds apply to connecting, to waiting for server replies and to a stalled
    // transfer.
    SetTransferLimits(handle, kTimeoutSeconds, kTimeoutSeconds, &OnProgress, &upload, errorText);

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) {
        outcome.result = FtpOutcome::Result::Uploaded;
    } else {
        outcome.result = upload.loggedIn ? FtpOutcome::Result::UploadFailed
                                         : FtpOutcome::Result::CannotConnect;
        // libcurl's own buffer text is used when it has any; otherwise the general text for the
        // result code.
        outcome.error = errorText[0] != '\0' ? QString::fromLocal8Bit(errorText)
                                             : QString::fromUtf8(curl_easy_strerror(result));
    }
    // The handle's clean-up, as curl goes out of scope, sends QUIT on the connection still open.
    return outcome;
}

}  // namespace orvanto
