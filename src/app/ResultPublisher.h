#pragma once

#include "app/CurlHandle.h"
#include "app/FtpUpload.h"
#include "app/HttpGet.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

namespace orvanto {

class ContestSession;
class EntryLine;
class Settings;
class TContest;

// The result of one band's request as the memos and orvanto-cli see it.
struct BandReply {
    int band = 0;
    HttpReply reply;
    // The lines orvanto-cli prints for it: the status line (and a file error), the three
    // "GET Failed !" lines, or why the request could not be sent.
    QStringList lines;
    // The same in one line behind the band's label, for the main window's status line.
    QString status;
    bool ok = false;
};

// How the upload of the report ended.
struct UploadResult {
    enum class Outcome {
        Uploaded,
        NoFileName,     // "Can not FTP upload results! Please set FileName"
        NoPassword,     // no password given: skipped without a word
        ReportNotMade,  // the local report file could not be written
        CannotConnect,  // "Can not connect to the server!"
        UploadFailed,   // logged in, but the directory or the file was refused
    };
    Outcome outcome = Outcome::Uploaded;
    // For the operator; empty for Uploaded and NoPassword.
    QString message;
    // libcurl's or the file system's own words, for orvanto-cli.
    QString detail;

    bool ok() const { return outcome == Outcome::Uploaded; }
};

// Publishing the running result: one HTTP GET per switched-on band to the results page (the
// request template of the options with the band's values) and the upload of a report file
// made from the templates in "Reports/" by FTP. Requests and upload run one after the other on
// a worker thread; their results come back to the thread that owns this object, in order, as
// signals. The FTP password lives here, in memory only, for the rest of the run.
class ResultPublisher : public QObject {
    Q_OBJECT
public:
    struct Sources {
        Settings& settings;
        const TContest& contest;
        const ContestSession& session;
        const EntryLine& entry;       // its band is the log window's band
        QString programDirectory;     // with a trailing "/"
        QString tempDirectory;        // with a trailing "/"
    };
    explicit ResultPublisher(Sources sources, QObject* parent = nullptr);
    // Ends a publishing still under way (its transfers are cut short) and waits for it.
    ~ResultPublisher() override;

    bool Busy() const { return busy_; }
    // The FTP password: asked for when empty, never written anywhere.
    const QString& FtpPassword() const { return ftpPassword_; }
    void SetFtpPassword(const QString& password) { ftpPassword_ = password; }
    // Whether publishing now would need a password first: FTP upload on, a file name set and
    // no password yet.
    bool NeedsFtpPassword() const;

    // Starts publishing with the options as they are now. False, and nothing happens, while a
    // publishing is under way, without an open contest log, or with both kinds switched off.
    bool Publish();

    // The two memos: the header lines and the detail lines of the last publishing's replies.
    const QStringList& HeaderLines() const { return headerLines_; }
    const QStringList& DetailLines() const { return detailLines_; }

    // "<program directory>/<FTPFileName>", where the report is written.
    QString ReportFile() const;
    // "<temp directory>/Result.htm", where each reply body goes.
    QString ResultFile() const;

signals:
    void BusyChanged(bool busy);
    void RepliesChanged(const QStringList& header, const QStringList& detail);
    void RequestDone(const BandReply& reply);
    void UploadDone(const UploadResult& result);
    // After the last request and the upload; ok when every part went through.
    void Finished(bool ok);

private:
    struct Job;
    static void Run(ResultPublisher* publisher, const Job& job, const std::atomic<bool>& abort);
    void TakeReply(int band, const HttpReply& reply, const QByteArray& body);
    void TakeUpload(const UploadResult& result);
    void Finish();

    Sources sources_;
    CurlLibrary curl_;
    QString ftpPassword_;
    bool busy_ = false;
    bool allOk_ = true;
    QStringList headerLines_;
    QStringList detailLines_;
    std::atomic<bool> abort_{false};
    std::unique_ptr<QThread> worker_;
};

}  // namespace orvanto
