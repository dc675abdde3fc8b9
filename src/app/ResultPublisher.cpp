/*
 * Publishes the contest result without holding up the window thread. Publish reads the settings,
 * the contest header and the log window's band on the owner's thread, and builds every request URL
 * and the report bytes into a Job. It then starts a QThread on Run, which sends the requests one
 * at a time, then writes the report and uploads it, queueing each outcome back to the owner's
 * thread. There TakeReply and TakeUpload update the memos and allOk_ and emit signals. Finish,
 * queued last, joins the thread and clears busy_; until then Publish is refused.
 */
#include "app/ResultPublisher.h"

#include "app/ContestSession.h"
#include "app/PublishText.h"
#include "log/Bands.h"
#include "log/Contest.h"
#include "log/EntryLine.h"
#include "platform/Settings.h"

#include <QFile>
#include <QMetaObject>
#include <QSaveFile>
#include <utility>
#include <vector>

namespace orvanto {

namespace {

const QString kResultFileName = QStringLiteral("Result.htm");

}  // namespace

// Everything the worker needs, gathered on the owner's thread before it starts: the worker
// reads nothing that the window thread may change meanwhile.
struct ResultPublisher::Job {
    // One band's GET, tagged with its band number so the reply can be labelled.
    struct Request {
        int band = 0;
        HttpRequest request;
    };
    std::vector<Request> requests;
    bool upload = false;
    // Set when FTP upload is on but FTPFileName is empty; report, reportFile and ftp then stay
    // empty, and the worker only reports the missing name.
    bool noFileName = false;
    QString reportFile;
    QByteArray report;
    FtpTarget ftp;
};

ResultPublisher::ResultPublisher(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

ResultPublisher::~ResultPublisher() {
    // abort_ is set before the wait, so the worker's loop stops at its next check, and a running
    // transfer sees it through the reference passed to HttpGet or FtpUpload.
    abort_ = true;
    if (worker_) {
        worker_->wait();
    }
}

QString ResultPublisher::ReportFile() const {
    return sources_.programDirectory + sources_.settings.Text(setting::FTPFileName);
}

QString ResultPublisher::ResultFile() const {
    return sources_.tempDirectory + kResultFileName;
}

bool ResultPublisher::NeedsFtpPassword() const {
    const Settings& settings = sources_.settings;
    return settings.Boolean(setting::FTPUpload) &&
           !settings.Text(setting::FTPFileName).isEmpty() && ftpPassword_.isEmpty();
}

bool ResultPublisher::Publish() {
    const Settings& settings = sources_.settings;
    const bool toWeb = settings.Boolean(setting::PublishToWeb);
    const bool upload = settings.Boolean(setting::FTPUpload);
    // busy_ stays true until Finish runs on this thread, so a second call while the worker runs
    // returns false without touching the memos.
    if (busy_ || !sources_.session.LogOpen() || (!toWeb && !upload)) {
        return false;
    }
    const ContestHeader& header = sources_.session.Header();
    std::vector<int> bands;
    // Bands are numbered from 1 to kBandCount; only those whose header entry has Band set are
    // requested and reported, in that order.
    for (int band = 1; band <= kBandCount; ++band) {
        if (header.Band(band).Band) {
            bands.push_back(band);
        }
    }
    const ScoreTemplateValues values{header.Call, header.WWL_sent,
                                     settings.Text(setting::PublishToWebUsername)};

    // The job is shared with the thread's lambda, which keeps it alive for as long as Run uses it
    // after Publish has returned.
    auto job = std::make_shared<Job>();
    if (toWeb) {
        const QString requestTemplate = settings.Text(setting::PublishToWebCommand);
        for (const int band : bands) {
            Job::Request request;
            request.band = band;
            request.request.url =
                RequestUrl(requestTemplate, sources_.contest.Band(band), band, values);
            request.request.proxy = settings.Text(setting::PublishToWebProxyIp);
            request.request.proxyPort = settings.Text(setting::PublishToWebProxyPort);
            request.request.resultFile = ResultFile();
            job->requests.push_back(std::move(request));
        }
    }
    if (upload) {
        job->upload = true;
        const QString fileName = settings.Text(setting::FTPFileName);
        job->noFileName = fileName.isEmpty();
        if (!job->noFileName) {
            ReportSources report;
            report.reportsDirectory = sources_.programDirectory + QStringLiteral("Reports/");
            report.templateName = settings.Text(setting::FTPTemplate);
            report.bands = bands;
            report.logWindowBand = sources_.entry.BandIndex();
            report.values = values;
            job->report = ReportBytes(report, sources_.contest);
            job->reportFile = ReportFile();
            job->ftp = FtpTarget{settings.Text(setting::FTPHostName),
                                 settings.Text(setting::FTPUsername), ftpPassword_,
                                 settings.Text(setting::FTPDirectory), fileName};
        }
    }

    // These are reset only once the job is built; allOk_ is then ANDed with each result, so one
    // failed band or upload makes Finished report false.
    busy_ = true;
    allOk_ = true;
    abort_ = false;
    if (toWeb) {
        headerLines_.clear();
        detailLines_.clear();
        emit RepliesChanged(headerLines_, detailLines_);
    }
    emit BusyChanged(true);
    // Run is static and takes abort_ by reference, so the destructor's store reaches the worker;
    // worker_ is replaced here only after Finish has reset it.
    worker_.reset(QThread::create([this, job] { Run(this, *job, abort_); }));
    worker_->start();
    return true;
}

// On the worker thread: the requests in band order, then the report and its upload. Each
// result is handed to the owner's thread as it comes, in this order.
void ResultPublisher::Run(ResultPublisher* publisher, const Job& job,
                          const std::atomic<bool>& abort) {
    // Every result crosses to the owner's thread as a queued call on the publisher, so TakeReply,
    // TakeUpload and Finish run there in the order they were posted and never race with the window
    // code.
    const auto post = [publisher](auto&& call) {
        QMetaObject::invokeMethod(publisher, std::forward<decltype(call)>(call),
                                  Qt::QueuedConnection);
    };
    for (const Job::Request& request : job.requests) {
        if (abort) {
            return;  // the publisher is going; nobody is left to tell
        }
        HttpReply reply = HttpGet(request.request, abort);
        const int band = request.band;
        // Read here, before the next request writes the file again.
        QByteArray body;
        // Only a successful reply with no file error has a body worth reading; a file that cannot
        // be opened also leaves body empty.
        if (reply.Succeeded() && reply.fileError.isEmpty()) {
            QFile result(request.request.resultFile);
            if (result.open(QIODevice::ReadOnly)) {
                body = result.readAll();
            }
        }
        post([publisher, band, reply, body] { publisher->TakeReply(band, reply, body); });
    }
    // After an abort the upload is skipped but Finish is still posted; an abort seen inside the
    // loop returns without posting Finish.
    if (job.upload && !abort) {
        UploadResult result;
        if (job.noFileName) {
            result.outcome = UploadResult::Outcome::NoFileName;
            result.message = QStringLiteral("Can not FTP upload results! Please set FileName");
        } else {
            // QSaveFile writes to a temporary file and replaces the report only on commit, so a
            // failed or short write leaves the previous report in place.
            QSaveFile file(job.reportFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(job.report) != job.report.size() ||
                !file.commit()) {
                result.outcome = UploadResult::Outcome::ReportNotMade;
                result.detail = file.errorString();
                result.message =
                    QStringLiteral("Cannot write %1: %2").arg(job.reportFile, result.detail);
            } else if (job.ftp.password.isEmpty()) {
                result.outcome = UploadResult::Outcome::NoPassword;
            } else {
                const FtpOutcome sent = FtpUpload(job.ftp, job.report, abort);
                result.detail = sent.error;
                switch (sent.result) {
                case FtpOutcome::Result::Uploaded:
                    result.outcome = UploadResult::Outcome::Uploaded;
                    break;
                case FtpOutcome::Result::CannotConnect:
                    result.outcome = UploadResult::Outcome::CannotConnect;
                    result.message = QStringLiteral("Can not connect to the server!");
                    break;
                case FtpOutcome::Result::UploadFailed:
                    result.outcome = UploadResult::Outcome::UploadFailed;
                    result.message = QStringLiteral("FTP upload failed: ") + sent.error;
                    break;
                }
            }
        }
        post([publisher, result] { publisher->TakeUpload(result); });
    }
    post([publisher] { publisher->Finish(); });
}

void ResultPublisher::TakeReply(int band, const HttpReply& reply, const QByteArray& body) {
    BandReply done;
    done.band = band;
    done.reply = reply;
    const QString label = BandLabel(band);
    if (!reply.replied) {
        // No server answered (a name not found, a refused connection, a time-out): the memo
        // says so, or the operator would take an empty memo for a page without text.
        done.lines << QStringLiteral("%1: the request could not be sent: %2")
                          .arg(label, reply.error);
        done.status = done.lines.front();
        detailLines_ += done.lines;
    } else if (!reply.Succeeded()) {
        const QStringList failed = FailedRequestLines(reply.statusCode, reply.reasonPhrase);
        detailLines_ += failed;
        done.lines = failed;
        // trimmed drops the trailing space when reasonPhrase is empty: a 404 with no phrase gives
        // "<label>: GET Failed ! 404".
        done.status = QStringLiteral("%1: GET Failed ! %2 %3")
                          .arg(label)
                          .arg(reply.statusCode)
                          .arg(reply.reasonPhrase)
                          .trimmed();
    } else {
        // Header lines accumulate across bands; a file error takes the place of the body in the
        // detail memo and follows the status line in the status.
        headerLines_ += reply.headerLines;
        done.lines << reply.statusLine;
        if (reply.fileError.isEmpty()) {
            detailLines_ += ReplyDetailLines(body);
        } else {
            detailLines_ << reply.fileError;
            done.lines << reply.fileError;
        }
        done.status = label + QStringLiteral(": ") + done.lines.join(QStringLiteral(", "));
        done.ok = true;
    }
    emit RepliesChanged(headerLines_, detailLines_);
    allOk_ = allOk_ && done.ok;
    emit RequestDone(done);
}

void ResultPublisher::TakeUpload(const UploadResult& result) {
    allOk_ = allOk_ && result.ok();
    emit UploadDone(result);
}

void ResultPublisher::Finish() {
    // Finish is the last call the worker posts, so the wait only joins a thread that is already
    // returning; busy_ is cleared before Finished, so a handler may publish again.
    if (worker_) {
        worker_->wait();
        worker_.reset();
    }
    busy_ = false;
    emit BusyChanged(false);
    emit Finished(allOk_);
}

}  // namespace orvanto
