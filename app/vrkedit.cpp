// The editor: starts the application in the user's language and its main window, which
// opens the record named by the first argument (a path, or a file:// address as a desktop
// may pass it). A second start opens a second, independent window.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <cstdlib>

#include "app/Main.h"
#include "base/Ref.h"
#include "app/Startup.h"
#include "board/Goboard.h"

namespace {

// Ends the program once the board has been painted for the first time. Set by the
// environment variable VRK_QUIT_AFTER_PAINT, so that a script can time the start-up from
// exec to the window shown with a record (scripts/startup-time.sh).
class TQuitAfterPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

}  // namespace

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
        InstallTranslations(app, ProgramSpeaksJapanese(settings),
                            QFile::decodeName(folders.TranslationFolder.c_str()));
    }

    TFormMain form(programFolder, RecordArgument(QApplication::arguments()));
    if (std::getenv("VRK_QUIT_AFTER_PAINT") != nullptr) {
        if (TGoBoard* board = form.findChild<TGoBoard*>()) {
            board->installEventFilter(new TQuitAfterPaint(&form));
        }
    }
    form.show();
    return app.exec();
}
