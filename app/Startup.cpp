#include "app/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>

#include "base/Ref.h"

TLanguageChoice LanguageChoiceFromText(const std::string& text)
{
    if (text == "English") {
        return TLanguageChoice::English;
    }
    if (text == "Japanese") {
        return TLanguageChoice::Japanese;
    }
    return TLanguageChoice::System;
}

std::string LanguageChoiceText(TLanguageChoice choice)
{
    switch (choice) {
    case TLanguageChoice::English:
        return "English";
    case TLanguageChoice::Japanese:
        return "Japanese";
    case TLanguageChoice::System:
        break;
    }
    return "System";
}

TLanguageChoice StoredLanguageChoice(const TRefs& refs)
{
    return LanguageChoiceFromText(refs.ReadString(TRefs::EditorSection, "Language", "System"));
}

bool SpeaksJapanese(TLanguageChoice choice, const QLocale& system)
{
    switch (choice) {
    case TLanguageChoice::English:
        return false;
    case TLanguageChoice::Japanese:
        return true;
    case TLanguageChoice::System:
        break;
    }
    return system.language() == QLocale::Japanese;
}

TProgramFolders FoldersOfProgram(const QString& programFolder)
{
    const std::string program = QFile::encodeName(programFolder).toStdString();
    const auto user = [](QStandardPaths::StandardLocation location) {
        return QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString();
    };
    return ChooseProgramFolders(program, user(QStandardPaths::AppConfigLocation),
                                user(QStandardPaths::AppDataLocation), IsWritableFolder(program));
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
