// The user's language: the choice in OAK.INI, the Japanese translation of the windows, and
// the record's result and komi texts, which follow the same choice.
#include "app/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "app/Main.h"
#include "base/UsrUtils.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"

namespace {

TEST(Language, ChoiceAndSystemDecideTheLanguage)
{
    const struct {
        const char* stored;
        QLocale::Language system;
        bool japanese;
    } cases[] = {
        {"English", QLocale::Japanese, false},  {"Japanese", QLocale::English, true},
        {"System", QLocale::Japanese, true},    {"System", QLocale::German, false},
        {"", QLocale::Japanese, true},          {"japanese", QLocale::English, false},
    };
    for (const auto& c : cases) {
        const TLanguageChoice choice = LanguageChoiceFromText(c.stored);
        EXPECT_EQ(SpeaksJapanese(choice, QLocale(c.system)), c.japanese) << c.stored;
    }
    for (TLanguageChoice choice :
         {TLanguageChoice::System, TLanguageChoice::English, TLanguageChoice::Japanese}) {
        EXPECT_EQ(LanguageChoiceFromText(LanguageChoiceText(choice)), choice);
    }
}

class LanguageWindowTest : public TMainWindowFixture {
protected:
    // OAK.INI with the language choice, and a record that Black won by resignation with
    // 6.5 komi and no moves (so that its last position, and the result, shows at start).
    QString Prepare(const char* choice)
    {
        EXPECT_TRUE(WriteIni(QByteArray("[VRK Editor]\r\nLanguage=") + choice + "\r\n"));
        TVRKFile record;
        record.Header.Winner = "B";
        record.Header.Reason = "C";
        record.Header.Komi = 6.5;
        const QString path = Path("won.vrk");
        EXPECT_TRUE(record.SaveRecord(QFile::encodeName(path).toStdString()));
        return path;
    }
    QString MenuTitle(const char* name) const
    {
        return form_->findChild<QMenu*>(QString::fromLatin1(name))->title();
    }
};

TEST_F(LanguageWindowTest, JapaneseChoiceTranslatesTheWindowAndTheResult)
{
    const QString record = Prepare("Japanese");
    QObject translators;
    ASSERT_TRUE(InstallTranslations(translators, true, QStringLiteral(VRK_TRANSLATIONS)));
    TFormMain& form = Start(record);
    EXPECT_EQ(MenuTitle("mnFile"), QString::fromUtf8("ファイル(&F)"));
    EXPECT_EQ(MenuTitle("mnHelp"), QString::fromUtf8("ヘルプ(&H)"));
    EXPECT_EQ(form.StatusText(2), QString::fromUtf8("黒中押し勝ち"));
    EXPECT_TRUE(form.StatusText(1).endsWith(QString::fromUtf8("黒6目半")))
        << form.StatusText(1).toStdString();
    EXPECT_TRUE(Child<QAction>("mnLanguageJapanese")->isChecked());
}

TEST_F(LanguageWindowTest, EnglishChoiceKeepsEnglishTexts)
{
    const QString record = Prepare("English");
    TFormMain& form = Start(record);
    EXPECT_EQ(MenuTitle("mnFile"), "&File");
    EXPECT_EQ(form.StatusText(2), "Black won by resign");
    EXPECT_EQ(form.StatusText(1), "Komi: 6.5");
    EXPECT_TRUE(Child<QAction>("mnLanguageEnglish")->isChecked());
}

TEST_F(LanguageWindowTest, TheChosenLanguageIsKeptForTheNextStart)
{
    TFormMain& form = Start();
    EXPECT_TRUE(Child<QAction>("mnLanguageSystem")->isChecked());
    Trigger("mnLanguageJapanese");
    EXPECT_TRUE(Child<QAction>("mnLanguageJapanese")->isChecked());
    ASSERT_EQ(prompter_->Asked.size(), 1);
    EXPECT_TRUE(prompter_->Asked[0].startsWith("information: "));
    // Choosing it again says nothing more.
    Trigger("mnLanguageJapanese");
    EXPECT_EQ(prompter_->Asked.size(), 1);
    EXPECT_TRUE(form.close());
    QFile ini(Program() + "/OAK.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Language=Japanese\r\n"));
}

TEST(Language, EnglishTakesItsPluralFormsFromItsOwnFile)
{
    QObject translators;
    ASSERT_TRUE(InstallTranslations(translators, false, QStringLiteral(VRK_TRANSLATIONS)));
    EXPECT_EQ(QCoreApplication::translate("TFormLibrary", "%n game(s)", nullptr, 1), "1 game");
    EXPECT_EQ(QCoreApplication::translate("TFormLibrary", "%n game(s)", nullptr, 2), "2 games");
    EXPECT_EQ(QCoreApplication::translate("TFormMain", "&File"), "&File");
}

TEST(Language, AMissingTranslationLeavesEnglish)
{
    QObject translators;
    EXPECT_FALSE(InstallTranslations(translators, true, QStringLiteral("/nonexistent")));
    EXPECT_TRUE(InstallTranslations(translators, false, QStringLiteral("/nonexistent")));
    EXPECT_TRUE(translators.children().isEmpty());
}

// The committed translations are complete: every text has a finished translation, with the
// same placeholders and, where the source has one, an access key.
TEST(Language, TranslationFilesAreComplete)
{
    for (const char* name : {"vrkedit_ja.ts", "vrkedit_en.ts"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(VRK_TRANSLATION_SOURCES "/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString source;
        int messages = 0;
        const QRegularExpression placeholder(QStringLiteral("%[0-9n]"));
        auto placeholders = [&placeholder](const QString& text) {
            QStringList found;
            for (auto it = placeholder.globalMatch(text); it.hasNext();) {
                found << it.next().captured();
            }
            found.sort();
            found.removeDuplicates();  // plural forms repeat %n
            return found;
        };
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                EXPECT_TRUE(type.isEmpty()) << type.toStdString() << ": " << source.toStdString();
                // The plural forms of a numerus message are read as one text.
                const QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                EXPECT_FALSE(t.isEmpty()) << source.toStdString();
                EXPECT_EQ(placeholders(t), placeholders(source)) << source.toStdString();
                if (source.contains(QRegularExpression(QStringLiteral("&[^& ]")))) {
                    EXPECT_TRUE(t.contains('&')) << source.toStdString();
                }
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        if (QString::fromLatin1(name).contains(QLatin1String("_ja"))) {
            EXPECT_GT(messages, 100);
        }
    }
}

}  // namespace
