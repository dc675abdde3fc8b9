#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

namespace orvanto {

// Where one file goes by FTP. The password travels in libcurl's own option and never in a URL,
// so it shows up in no URL text or message.
struct FtpTarget {
    QString hostField;  // "host" or "host:port" (21 when none is given)
    QString user;
    QString password;
    QString directory;  // changed to after login (one CWD); empty = the login folder
    QString fileName;   // the name on the server
};

struct FtpOutcome {
    enum class Result { Uploaded, CannotConnect, UploadFailed };
    Result result = Result::CannotConnect;
    QString error;  // libcurl's words for what went wrong
};

// The host and port of a host field; false when the field names no usable host.
bool SplitFtpHost(const QString& field, QString& host, int& port);

// The URL of the file on the server, without user or password: "ftp://host:port/dir/file".
// Each part is percent-encoded; an absolute directory keeps its leading "/" as "%2F".
QByteArray FtpUrl(const QString& host, int port, const QString& directory,
                  const QString& fileName);

// Connects (15 s time-out, no proxy), logs in, changes to the directory, stores the bytes in
// image mode (TYPE I) and quits. Failing before the login went through is CannotConnect; after
// it, UploadFailed. abort, when it turns true, ends the transfer early. Safe on any thread.
FtpOutcome FtpUpload(const FtpTarget& target, const QByteArray& bytes,
                     const std::atomic<bool>& abort);

}  // namespace orvanto
