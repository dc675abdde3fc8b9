#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

// A fresh program directory for one test: ORVANTO_HOME points into a temporary folder that is
// removed with the object, so no test ever touches the user's own files.
class TestHome {
public:
    TestHome() { setenv("ORVANTO_HOME", QFile::encodeName(dir_.path()).constData(), 1); }
    ~TestHome() { unsetenv("ORVANTO_HOME"); }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    // The folder with a trailing "/".
    QString Path() const { return dir_.path() + u'/'; }
    QString File(const QString& name) const { return Path() + name; }

private:
    QTemporaryDir dir_;
};
