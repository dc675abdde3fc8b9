/*
 * Builds an "About" dialog whose labels are stacked in one column, three of them contact labels
 * that act as links. NewLink gives each link label the palette's link colour and a hand cursor,
 * and installs this dialog as its event filter. eventFilter then underlines the label on hover. On
 * a left-button release it turns the label into an address through LinkTarget and passes that to
 * the virtual OpenUrl. The link pointers are the only state that the filter and LinkTarget share,
 * and the constructor sets them before any event can arrive.
 */
#include "app/ui/AboutBox.h"

#include "app/ProgramIdentification.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanto {

namespace {

const QString kEmail = QStringLiteral("orvanto@example.org");
const QString kWebPage = QStringLiteral("https://orvanto.example.org/");
const QString kMailingList = QStringLiteral("https://lists.example.org/orvanto");

// QLabel::font returns a copy, so the changed font must be set back for the underline to show.
void SetUnderline(QLabel* label, bool on) {
    QFont font = label->font();
    font.setUnderline(on);
    label->setFont(font);
}

}  // namespace

// Delegates to the main constructor with the version label text of this build.
T_AboutBox::T_AboutBox(QWidget* parent) : T_AboutBox(VersionLabelText(), parent) {}

T_AboutBox::T_AboutBox(const QString& versionText, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));

    auto* name = new QLabel(QStringLiteral("Orvanto"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont big = name->font();
    // Doubles the inherited point size for the product name, e.g. 9 pt becomes 18 pt.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    auto* credit = new QLabel(QStringLiteral("by the Orvanto developers"), this);
    version_ = new QLabel(versionText, this);
    version_->setObjectName(QStringLiteral("Version"));
    auto* author = new QLabel(QStringLiteral("Author: the Orvanto team"), this);
    auto* comment =
        new QLabel(QStringLiteral("A contest logger for VHF and 3,5 MHz contests."), this);
    comment->setWordWrap(true);

    // These texts are also what LinkTarget later turns into addresses, so changing a text changes
    // where a click leads.
    email_ = NewLink(QStringLiteral("EmailLink"), kEmail);
    web_ = NewLink(QStringLiteral("WebLink"), kWebPage);
    mailingList_ = NewLink(QStringLiteral("MailingListLink"), kMailingList);

    auto* links = new QFormLayout;
    links->addRow(QStringLiteral("E-mail:"), email_);
    links->addRow(QStringLiteral("Web page:"), web_);
    links->addRow(QStringLiteral("Mailing list:"), mailingList_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(credit);
    layout->addWidget(version_);
    layout->addWidget(author);
    layout->addWidget(comment);
    layout->addLayout(links);
    layout->addWidget(buttons);
}

QLabel* T_AboutBox::NewLink(const QString& name, const QString& text) {
    auto* link = new QLabel(text, this);
    link->setObjectName(name);
    link->setCursor(Qt::PointingHandCursor);
    QPalette palette = link->palette();
    // A plain QLabel draws its text in WindowText, so copying the Link colour into that role makes
    // the label look like a link.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    link->setPalette(palette);
    // Routes this label's events to T_AboutBox::eventFilter, which adds hover and click behaviour
    // without a QLabel subclass.
    link->installEventFilter(this);
    return link;
}

QUrl T_AboutBox::LinkTarget(const QLabel* link) const {
    // Only the e-mail label gets a scheme: its text becomes mailto: followed by the address and a
    // query with a subject and an empty body; the other two texts are parsed as full addresses
    // just as they stand.
    if (link == email_) {
        return QUrl(QStringLiteral("mailto:") + email_->text() +
                    QStringLiteral("?subject=Orvanto&Body="));
    }
    return QUrl(link->text());
}

bool T_AboutBox::eventFilter(QObject* watched, QEvent* event) {
    // qobject_cast yields null for anything that is not a QLabel, and null matches none of the
    // three link pointers, so other watched objects fall straight through to the base filter.
    auto* link = qobject_cast<QLabel*>(watched);
    if (link == email_ || link == web_ || link == mailingList_) {
        switch (event->type()) {
            case QEvent::Enter:
                SetUnderline(link, true);
                break;
            case QEvent::Leave:
                SetUnderline(link, false);
                break;
            case QEvent::MouseButtonRelease:
                // Returning true consumes a left-button release; other buttons, and Enter and
                // Leave, still go on to the base filter.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    OpenUrl(LinkTarget(link));
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void T_AboutBox::OpenUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

}  // namespace orvanto
