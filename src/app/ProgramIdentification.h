#pragma once

#include <QString>

namespace orvanto {

// "Orvanto ver 1.0 build " + build number + a short signature; written into exported files.
QString ProgramIdentification();

// "Test version 1.0 build 44 on 15.11.2007", the version label of the splash window.
QString VersionLabelText();

}  // namespace orvanto
