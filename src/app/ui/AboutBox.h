#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

namespace orvanto {

// "About": the program with its author, the version text, and the contact links (e-mail, web
// page, mailing list), underlined while the mouse is over them and opened with the system's
// handler when clicked.
class T_AboutBox : public QDialog {
    Q_OBJECT

public:
    // versionText: the splash window's version label.
    explicit T_AboutBox(const QString& versionText, QWidget* parent = nullptr);
    // With the version label of this build.
    explicit T_AboutBox(QWidget* parent = nullptr);

    QLabel* EmailLink() const { return email_; }
    QLabel* WebLink() const { return web_; }
    QLabel* MailingListLink() const { return mailingList_; }
    QLabel* Version() const { return version_; }

    // The address opened by a click on a link.
    QUrl LinkTarget(const QLabel* link) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hands the address to the system; tests record it instead.
    virtual void OpenUrl(const QUrl& url);

private:
    QLabel* NewLink(const QString& name, const QString& text);

    QLabel* version_;
    QLabel* email_;
    QLabel* web_;
    QLabel* mailingList_;
};

}  // namespace orvanto
