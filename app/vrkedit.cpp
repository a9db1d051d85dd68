// The editor: starts the application in the user's language and its main window, which
// opens the record named by the first argument (a path, or a file:// address as a desktop
// may pass it). A second start opens a second, independent window.
#include <QApplication>
#include <QFile>
#include <QLocale>

#include "app/Main.h"
#include "app/Ref.h"
#include "app/Startup.h"
#include "board/Goboard.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vrkedit"));
    QApplication::setApplicationDisplayName(QStringLiteral("VRK Editor"));
    QApplication::setDesktopFileName(QStringLiteral("vrkedit"));
    InstallFontSubstitutions();

    // The language is settled before the first widget exists; a change in Option > Language
    // applies at the next start.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const TProgramFolders folders = FoldersOfProgram(programFolder);
    {
        const TRefs settings(folders);
        InstallTranslations(app, SpeaksJapanese(StoredLanguageChoice(settings), QLocale::system()),
                            QFile::decodeName(folders.TranslationFolder.c_str()));
    }

    TFormMain form(programFolder, RecordArgument(QApplication::arguments()));
    form.show();
    return app.exec();
}
