// The user's language: the choice in OAK.INI, the Japanese translation of the windows, and
// the record's result and komi texts, which follow the same choice.
#include "app/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTableWidget>
#include <QApplication>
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
        const char* locale;  // of the environment's messages
        bool japanese;
    } cases[] = {
        {"English", "ja_JP.UTF-8", false}, {"Japanese", "en_US.UTF-8", true},
        {"System", "ja_JP.UTF-8", true},   {"System", "ja", true},
        {"System", "ja_JP@euro", true},    {"System", "de_DE.UTF-8", false},
        {"System", "C", false},            {"System", "", false},
        {"System", "jam_JM", false},       {"", "ja_JP.eucJP", true},
        {"japanese", "en_US", false},
    };
    for (const auto& c : cases) {
        const TLanguageChoice choice = LanguageChoiceFromText(c.stored);
        EXPECT_EQ(SpeaksJapanese(choice, c.locale), c.japanese) << c.stored << " " << c.locale;
    }
    for (TLanguageChoice choice :
         {TLanguageChoice::System, TLanguageChoice::English, TLanguageChoice::Japanese}) {
        EXPECT_EQ(LanguageChoiceFromText(LanguageChoiceText(choice)), choice);
    }
}

// The environment's language for messages, in the order the C library reads it: LC_ALL
// overrides LC_MESSAGES, which overrides LANG.
TEST(Language, TheMessagesLocaleFollowsTheCLibrarysOrder)
{
    struct TSaved {
        const char* Name;
        std::string Value;
        bool Set;
    };
    std::vector<TSaved> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    const struct {
        const char* All;
        const char* Messages;
        const char* Lang;
        const char* Expected;
    } cases[] = {
        {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "en_GB.UTF-8"},
        {"", "ja_JP.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8"},
        {"", "", "ja_JP.UTF-8", "ja_JP.UTF-8"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        setenv("LC_ALL", c.All, 1);
        setenv("LC_MESSAGES", c.Messages, 1);
        setenv("LANG", c.Lang, 1);
        EXPECT_EQ(MessagesLocale(), c.Expected);
    }
    for (const TSaved& s : saved) {
        if (s.Set) {
            setenv(s.Name, s.Value.c_str(), 1);
        } else {
            unsetenv(s.Name);
        }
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

// The messages of the record code speak the user's language too, and the Japanese
// shortcuts table shows its last row whole.
TEST_F(LanguageWindowTest, MessagesAndTheShortcutsTableAreJapanese)
{
    const QString record = Prepare("Japanese");
    QObject translators;
    ASSERT_TRUE(InstallTranslations(translators, true, QStringLiteral(VRK_TRANSLATIONS)));
    Start(record);
    const QString empty = Program() + "/empty.vrk";
    QFile(empty).open(QIODevice::WriteOnly);
    prompter_->FileNames = {empty};
    Trigger("mnOpen");
    ASSERT_FALSE(prompter_->Asked.isEmpty());
    EXPECT_TRUE(prompter_->Asked.last().contains(QString::fromUtf8("空のファイルです")))
        << prompter_->Asked.last().toStdString();
    EXPECT_TRUE(prompter_->Asked.last().contains("empty.vrk"));

    Trigger("mnShortcuts");
    auto* window = form_->findChild<QWidget*>(QStringLiteral("FormShortcuts"));
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    const auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblShortcuts"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->item(0, 2)->text(), QString::fromUtf8("一手戻る / 進む"));
    // A table longer than the screen scrolls; its last row, scrolled to, is whole.
    const_cast<QTableWidget*>(table)->scrollToItem(table->item(table->rowCount() - 1, 2));
    QApplication::processEvents();
    const QRect last = table->visualItemRect(table->item(table->rowCount() - 1, 2));
    EXPECT_TRUE(table->viewport()->rect().contains(last))
        << last.bottom() << " below " << table->viewport()->height();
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
