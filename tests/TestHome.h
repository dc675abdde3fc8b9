#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

// A fresh program directory for one test: ORVANTO_HOME points into a temporary folder that is
// removed with the object, so no test ever touches the user's own files.
class TestHome {
public:
    // What the folder holds at first: by default a settings file whose station network
    // broadcasts on loopback only, so a program started here never works out the machine's own
    // broadcast address, and a small world picture the field maps are cut from (the system's
    // JPEG one is left alone: the sanitizer build's leak checker crashes on the thread-local
    // storage of the JPEG reader); or nothing at all.
    enum class Start { LoopbackNetwork, Empty };

    explicit TestHome(Start start = Start::LoopbackNetwork) {
        setenv("ORVANTO_HOME", QFile::encodeName(dir_.path()).constData(), 1);
        if (start == Start::Empty) {
            return;
        }
        QFile settings(File(QStringLiteral("Orvanto.ini")));
        if (settings.open(QIODevice::WriteOnly)) {
            settings.write("[Network]\r\nAutoAssignIP=0\r\nBroadcastIP=127.255.255.255\r\n");
        }
#ifdef ORVANTO_TEST_DATA
        QDir(dir_.path()).mkdir(QStringLiteral("Maps"));
        QFile::copy(QStringLiteral(ORVANTO_TEST_DATA "/World.png"),
                    File(QStringLiteral("Maps/World.png")));
#endif
    }
    ~TestHome() {
        unsetenv("ORVANTO_HOME");
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    // The folder with a trailing "/".
    QString Path() const {
        return dir_.path() + u'/';
    }
    QString File(const QString& name) const {
        return Path() + name;
    }

private:
    QTemporaryDir dir_;
};
