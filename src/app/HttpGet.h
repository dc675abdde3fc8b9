#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

namespace orvanto {

// One GET of a results page: HTTP/1.0, redirections followed, through the proxy when one is
// set (an empty proxy means a direct connection, whatever the environment says).
struct HttpRequest {
    QByteArray url;
    QString proxy;      // host or address; empty = none
    QString proxyPort;  // decimal; ignored when not a port number
    QString resultFile; // the reply body goes here; created when the body begins
};

// What came back. replied is false when no reply came at all (the connection was refused, the
// name did not resolve, ...); error then says why.
struct HttpReply {
    bool replied = false;
    int statusCode = 0;
    QString statusLine;       // "HTTP/1.0 200 OK", of the last reply after redirections
    QString reasonPhrase;     // the server's own words after the code
    QStringList headerLines;  // the last reply's header, status line first, no line ends
    QString fileError;        // "Error opening file: ..." when the result file could not be made
    QString error;

    bool Succeeded() const { return replied && statusCode >= 200 && statusCode <= 299; }
};

// The text after the status code of a status line ("HTTP/1.1 404 Not Found" -> "Not Found").
QString ReasonPhraseOf(const QString& statusLine);

// The accepted types the request announces.
inline constexpr char kAcceptedTypes[] = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";

// Sends the request and waits for the whole reply. abort, when it turns true, ends the transfer
// early (replied stays false). Safe on any thread.
HttpReply HttpGet(const HttpRequest& request, const std::atomic<bool>& abort);

}  // namespace orvanto
