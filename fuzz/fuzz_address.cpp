// The transceiver choice and the addresses of the rig daemon, the keying daemon, the cluster
// nodes and the FTP server come from the settings file and from fields the operator types in:
// whatever they hold, reading them never crashes, a stored choice reads back as it was saved,
// and an address the options accept is the one the link connects to.
#include "app/FtpUpload.h"
#include "keyer/CwDaemonLink.h"
#include "net/ClusterList.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "platform/TcpLink.h"
#include "platform/TextCodec.h"
#include "radio/RadioChoice.h"
#include "radio/Rigctld.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool SameChoice(const orvanto::RadioChoice& a, const orvanto::RadioChoice& b) {
    return a.Models() == b.Models() && a.BaudRates() == b.BaudRates() &&
           a.ManufacturerIndex() == b.ManufacturerIndex() && a.ModelIndex() == b.ModelIndex() &&
           a.BaudRateIndex() == b.BaudRateIndex() && a.QueryInterval() == b.QueryInterval();
}

// The [CAT] section as the options read it: the choice falls back to entries it has, and what
// it saves reads back the same.
void CheckStoredChoice(const QString& text) {
    orvanto::IniFile file;
    file.FromText(text);
    orvanto::Settings settings(file);
    orvanto::RadioChoice choice;
    choice.Load(settings);
    Check(choice.ManufacturerIndex() >= 0 && choice.ModelIndex() >= 0);
    Check(choice.BaudRateIndex() >= -1 && choice.BaudRateIndex() < choice.BaudRates().size());
    Check(choice.QueryInterval() >= orvanto::RadioChoice::kMinQueryInterval &&
          choice.QueryInterval() <= orvanto::RadioChoice::kMaxQueryInterval);
    choice.SelectedStationLabel();
    choice.PortSetupLabelTexts();

    orvanto::IniFile saved;
    orvanto::Settings savedSettings(saved);
    choice.Save(savedSettings);
    orvanto::IniFile reopened;
    reopened.FromText(saved.ToText());
    orvanto::Settings reopenedSettings(reopened);
    orvanto::RadioChoice again;
    Check(again.Load(reopenedSettings));
    Check(SameChoice(again, choice));
}

// The rig daemon's address: what the options accept, the link takes as it stands.
void CheckRigDaemonAddress(const QString& address) {
    static orvanto::RadioChoice choice = [] {
        orvanto::RadioChoice daemon;
        daemon.ClickManufacturer(
            static_cast<int>(daemon.Manufacturers().indexOf(QStringLiteral("HAMLIB"))));
        daemon.ClickModel(
            static_cast<int>(daemon.Models().indexOf(QString(orvanto::TRigctld::kModelName))));
        Check(daemon.Model() == orvanto::TRigctld::kModelName);
        return daemon;
    }();
    static orvanto::TcpLink link;
    choice.SetAddress(address);
    link.SetAddress(address, orvanto::TRigctld::kDefaultPort);
    // Not so far for an address in brackets or with more than one ":" (an IPv6 address): the
    // options check the text after the last ":", the link reads brackets and a single ":".
    const QString text = address.trimmed();
    if (!choice.AddressProblem().isEmpty() || text.contains(u'[') || text.count(u':') > 1) {
        return;
    }
    Check(link.ErrorText().isEmpty() && link.Port() != 0);
    if (text.contains(u':')) {
        Check(link.Host() == text.section(u':', 0, 0) &&
              QString::number(link.Port()) == QString::number(text.section(u':', 1).toUInt()));
    } else {
        Check(link.Host() == text && link.Port() == orvanto::TRigctld::kDefaultPort);
    }
}

void CheckCwDaemonAddress(const QString& address) {
    orvanto::CwDaemonLink::Address parsed;
    QString error;
    if (orvanto::CwDaemonLink::ParseAddress(address, parsed, error)) {
        Check(!parsed.host.isEmpty() && parsed.port >= 1 && parsed.port <= 65535);
    } else {
        Check(!error.isEmpty());
    }
}

void CheckClusterEntry(const QString& entry) {
    const auto [host, port] = orvanto::ClusterList::Split(entry);
    Check(!host.contains(u':'));
    if (entry.contains(u':')) {
        Check(orvanto::ClusterList::Join(host, port) == entry);
    } else {
        Check(host == entry && port == orvanto::ClusterList::kDefaultPort);
    }
}

// The FTP host field: a usable host and port, and a URL of plain ASCII that names that host.
void CheckFtpHost(const QString& field, const QString& path) {
    QString host;
    int port = 0;
    if (!orvanto::SplitFtpHost(field, host, port)) {
        return;
    }
    Check(!host.isEmpty() && port >= 1 && port <= 65535);
    QString hostAgain;
    int portAgain = 0;
    Check(orvanto::SplitFtpHost(host + u':' + QString::number(port), hostAgain, portAgain) &&
          hostAgain == host && portAgain == port);
    const QByteArray url =
        orvanto::FtpUrl(host, port, path.section(u'/', 0, -2), path.section(u'/', -1));
    Check(url.startsWith("ftp://" + host.toUtf8() + ':' + QByteArray::number(port) + '/'));
    for (const char c : url) {
        Check(c > ' ' && c < 0x7F);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = orvanto::DecodeText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // The first line is an address as typed (and a path after it for the FTP upload); the
    // whole text is a settings file.
    const QString first = text.section(u'\n', 0, 0);
    const QString second = text.section(u'\n', 1, 1);
    CheckRigDaemonAddress(first);
    CheckCwDaemonAddress(first);
    CheckClusterEntry(first);
    CheckFtpHost(first, second);
    CheckStoredChoice(text);
    return 0;
}
