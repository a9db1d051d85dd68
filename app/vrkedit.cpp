// The editor: starts the application and its main window, which opens the record named by
// the first argument.
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <cstdlib>

#include "app/Main.h"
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
    QApplication::setApplicationDisplayName(QStringLiteral("VRK Editor"));
    InstallFontSubstitutions();

    const QStringList args = QApplication::arguments();
    const QString fileName = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();
    TFormMain form(QCoreApplication::applicationDirPath(), fileName);
    if (std::getenv("VRK_QUIT_AFTER_PAINT") != nullptr) {
        if (TGoBoard* board = form.findChild<TGoBoard*>()) {
            board->installEventFilter(new TQuitAfterPaint(&form));
        }
    }
    form.show();
    return app.exec();
}
