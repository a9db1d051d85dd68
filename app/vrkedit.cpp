// The editor: starts the application and its main window, which opens the record named by
// the first argument.
#include <QApplication>
#include <QFileInfo>

#include "app/Main.h"
#include "board/Goboard.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VRK Editor"));
    InstallFontSubstitutions();

    const QStringList args = QApplication::arguments();
    const QString fileName = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();
    TFormMain form(QCoreApplication::applicationDirPath(), fileName);
    form.show();
    return app.exec();
}
