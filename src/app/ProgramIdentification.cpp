/*
 * Formats the version constants three ways: an identification line with major, minor and build; a
 * four-part dotted version that includes the release number; and a label with the build date.
 */
#include "app/ProgramIdentification.h"

#include "Version.h"

namespace orvanto {

QString ProgramIdentification() {
    return QStringLiteral("Orvanto ver %1.%2 build %3 by Orvanto team")
        .arg(version::Major)
        .arg(version::Minor)
        .arg(version::Build);
}

QString VersionText() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version::Major)
        .arg(version::Minor)
        .arg(version::Release)
        .arg(version::Build);
}

QString VersionLabelText() {
    return QStringLiteral("Test version %1.%2 build %3 on %4")
        .arg(version::Major)
        .arg(version::Minor)
        .arg(version::Build)
        .arg(QString::fromLatin1(version::BuildDate));
}

}  // namespace orvanto
