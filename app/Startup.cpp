#include "app/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>

#include "base/Ref.h"

TProgramFolders FoldersOfProgram(const QString& programFolder)
{
    // The same rule as vrktool's, so that both find one data folder and one library.
    return ProgramFoldersOf(QFile::encodeName(programFolder).toStdString());
}

QString RecordArgument(const QStringList& args)
{
    if (args.size() < 2) {
        return QString();
    }
    const QString arg = args.at(1);
    if (arg.startsWith(QStringLiteral("file:"))) {
        return QUrl(arg).toLocalFile();
    }
    return QFileInfo(arg).absoluteFilePath();
}

bool InstallTranslations(QObject& owner, bool japanese, const QString& translationFolder)
{
    if (!japanese) {
        // English is the language of the sources; its file holds the plural forms only
        // ("1 game", "2 games"). Without it the sources' own forms show.
        auto* english = new QTranslator(&owner);
        if (english->load(QStringLiteral("vrkedit_en"), translationFolder)) {
            QCoreApplication::installTranslator(english);
        } else {
            delete english;
        }
        return true;
    }
    auto* own = new QTranslator(&owner);
    if (!own->load(QStringLiteral("vrkedit_ja"), translationFolder)) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    // The buttons and texts of Qt's own dialogs (file dialogs, Yes/No/Cancel).
    auto* qt = new QTranslator(&owner);
    if (qt->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    return true;
}
