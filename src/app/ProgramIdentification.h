#pragma once

#include <QString>

namespace orvanto {

// "Orvanto ver 1.0 build 44 by Orvanto team": the build number and the author signature;
// written into exported files (the EDI [END; line, the ADIF header, Cabrillo CREATED-BY:, the
// contest report).
QString ProgramIdentification();

// "1.0.0.44": the version of both programs as --version prints it.
QString VersionText();

// "Test version 1.0 build 44 on 15.11.2007", the version label of the splash window.
QString VersionLabelText();

}  // namespace orvanto
