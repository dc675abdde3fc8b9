#pragma once

#include "TestHome.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// One run of the orvanto-cli binary.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of a CLI run: the test's own program folder and a neutral UTF-8 locale
// unless locale variables ("LC_ALL=de_DE.UTF-8") are given.
inline QProcessEnvironment CliEnvironment(const TestHome& home,
                                          const QStringList& localeVariables = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys()) {
        if (key == u"LANG" || key == u"LANGUAGE" || key.startsWith(u"LC_")) {
            env.remove(key);
        }
    }
    env.insert(QStringLiteral("ORVANTO_HOME"), home.Path());
    if (localeVariables.isEmpty()) {
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }
    for (const QString& variable : localeVariables) {
        const qsizetype eq = variable.indexOf(u'=');
        env.insert(variable.left(eq), variable.mid(eq + 1));
    }
    return env;
}

// Runs orvanto-cli to its end and returns what it printed.
inline CliRun RunCli(const TestHome& home, const QStringList& args,
                     const QStringList& localeVariables = {}) {
    QProcess process;
    process.setProcessEnvironment(CliEnvironment(home, localeVariables));
    process.start(QStringLiteral(ORVANTO_CLI_PATH), args);
    CliRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "orvanto-cli did not finish: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
