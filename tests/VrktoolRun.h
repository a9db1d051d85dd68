#pragma once
// Runs the built vrktool (VRKTOOL_PATH) as a program, for the tests of its commands.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct TRun {
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

// Runs vrktool with args in folder and waits for it (at most a minute).
inline TRun RunTool(const QStringList& args, const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(VRKTOOL_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}
