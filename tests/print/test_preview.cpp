// The printed document and the preview window: the header block, the page mapping, the
// caption and the "Page" command, and printing through the print dialog.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/Main.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "print/Prnpre.h"
#include "record/VrkFiles.h"
#include "tests/app/ScriptedPrompter.h"
#include "tests/print/PdfPages.h"
#include "tests/print/RecordingDevice.h"

namespace {

// A record whose moves 1 to count all go on one point: the first is on the board, every
// other one in the overlap list (199 entries make 3 pages).
void FillOnePoint(TVRKFile& record, int count)
{
    for (int n = 1; n <= count; ++n) {
        record.Moves.SetMove(n, MakeMove(10, 10, 2 - n % 2, n, 0));
    }
}

class PrintTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetEnvVar("Language", "English");
        InstallFontSubstitutions();
    }
};

TEST(MinutesText, HoursMinutesAndBoth)
{
    const struct {
        int Minutes;
        const char* Text;
    } cases[] = {{0, "0 minutes"},  {45, "45 minutes"}, {-5, "-5 minutes"},
                 {60, "1 hours"},   {120, "2 hours"},   {90, "1:30"},
                 {65, "1:5"},       {125, "2:5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MinutesText(c.Minutes), c.Text) << c.Minutes;
    }
}

TEST_F(PrintTest, HeaderLinesAreDrawnAtTheirPoints)
{
    TVRKFile record;
    TVRKHeader& h = record.Header;
    h.Date1 = {2001, 5, 12, 13, 30, 0};
    h.TitleOrder = "  " + Utf8ToCp932("第1局");
    h.Title = "Honinbo";
    h.SubTitle = " \t";
    h.Players[2].Name = "Kato";
    h.Players[2].Rank = "9p";
    h.Players[1].Name = Utf8ToCp932("本因坊");
    h.Players[1].Rank = "8p";
    h.Winner = "W";
    h.Reason = "0";
    h.Score = 6.5;
    h.Writer = "me";
    h.Place = "Tokyo";
    h.Times[1].Minutes = 90;
    h.Komi = 6.5;
    FillOnePoint(record, 12);

    const TPrintDocument document(record, 1, 12);
    TRecordingDevice device(PageWidth, PageHeight);  // one logical unit a pixel
    QPainter painter(&device);
    EXPECT_EQ(document.DrawPage(painter, PageWidth, PageHeight), 1);
    painter.end();
    const TRecordingEngine& drawn = device.Engine;

    const QFont font = CellHeightFont(QStringLiteral("Courier New"), 140, false);
    const QFontMetricsF fm(font);
    EXPECT_NEAR(fm.height(), 140, 2);
    // Each field as the pieces that start from its point up to the next field on its row:
    // the game on the left, when, where and on what terms on the right.
    const struct {
        int X;
        int Y;
        int Right;
        const char* Text;
    } lines[] = {
        {150, 100, 2550, "[Subject] 第1局Honinbo"},
        {150, 240, 2550, "[White]  Kato 9p"},
        {150, 380, 2550, "[Black]  本因坊 8p"},
        {150, 520, 2550, "[Result] White won by 6.5"},
        {150, 660, 5000, "[Writer] me"},
        {2550, 100, 5000, "[Date] 2001-5-12"},
        {2550, 240, 5000, "[Place] Tokyo"},
        {2550, 380, 5000, "[Time]  1:30"},
        {2550, 520, 5000, "[Komi] 6.5"},
    };
    for (const auto& l : lines) {
        const qreal baseline = l.Y + fm.ascent();
        EXPECT_EQ(drawn.LineAt(baseline, l.X, l.Right).toStdString(), l.Text);
        const auto first = drawn.LineAt(baseline, l.X, l.X + 1).isEmpty();
        EXPECT_FALSE(first) << l.Text << ": nothing starts at " << l.X;
    }
    // The caption, centred on (2500, 800).
    const auto caption = drawn.Find(QStringLiteral("(1-12)"));
    ASSERT_EQ(caption.size(), 1u);
    const QFontMetricsF cm(caption[0].Font);
    EXPECT_NEAR(caption[0].TopLeft.x() + cm.horizontalAdvance("(1-12)") / 2, 2500, 2);
    EXPECT_NEAR(caption[0].TopLeft.y() + cm.height() / 2, 800, 2);
}

// Long values are drawn smaller or cut so that no field runs into the next one; empty
// fields (no writer, no place, an unknown date or time, a new record's title) are left
// out and the fields below move up.
TEST_F(PrintTest, HeaderFieldsFitTheirRoomAndEmptyOnesAreLeftOut)
{
    TVRKFile record;  // a new record: "(NoName)", no date, no time, no writer
    TVRKHeader& h = record.Header;
    // White's name is too long for the header font but fits a smaller one; Black's does not
    // fit even the smallest beside the right column (the place and the komi).
    const std::string longName = Utf8ToCp932("Guénaïzia Ferdinand-Alexandre");
    const std::string longerName =
        Utf8ToCp932("Guénaïzia Ferdinand-Alexandre de la Montagne-Sainte-Geneviève");
    h.Players[2].Name = longName;
    h.Players[1].Name = longerName;
    h.Players[1].Rank = "9p";
    h.Place = "Tokyo";
    h.Komi = 6.5;
    const std::vector<std::string> expected = {
        "[White]  " + Cp932ToUtf8(longName), "[Black]  " + Cp932ToUtf8(longerName) + " 9p",
        "[Result] Unknown result", "[Place] Tokyo", "[Komi] 6.5"};
    EXPECT_EQ(HeaderLines(record), expected);

    const TPrintDocument document(record, 1, 0);
    TRecordingDevice device(PageWidth, PageHeight);
    QPainter painter(&device);
    document.DrawPage(painter, PageWidth, PageHeight);
    painter.end();
    const std::vector<THeaderField> fields = HeaderFields(record);
    ASSERT_EQ(fields.size(), 5u);
    for (const THeaderField& f : fields) {
        const QRect area = HeaderFieldArea(fields, f);
        const QString label = QString::fromStdString(f.Text).section(QLatin1Char(']'), 0, 0);
        const TRecordedText* drawn = nullptr;
        for (const TRecordedText& t : device.Engine.Texts) {
            if (t.Text.startsWith(label + QLatin1Char(']'))) {
                drawn = &t;
            }
        }
        ASSERT_NE(drawn, nullptr) << f.Text;
        const double right = drawn->Baseline.x() + QFontMetricsF(drawn->Font).horizontalAdvance(drawn->Text);
        EXPECT_NEAR(drawn->Baseline.x(), area.left(), 1) << f.Text;
        EXPECT_LE(right, area.right() + 1) << f.Text;
    }
    // White's name is only made smaller; Black's is cut at its end.
    const auto white = std::find_if(device.Engine.Texts.begin(), device.Engine.Texts.end(),
                                    [](const TRecordedText& t) { return t.Text.startsWith("[White]"); });
    EXPECT_EQ(white->Text.toStdString(), expected[0]);
    EXPECT_LT(QFontMetricsF(white->Font).height(), 139) << "drawn smaller";
    const auto black = std::find_if(device.Engine.Texts.begin(), device.Engine.Texts.end(),
                                    [](const TRecordedText& t) { return t.Text.startsWith("[Black]"); });
    EXPECT_TRUE(black->Text.endsWith(QChar(0x2026))) << black->Text.toStdString();
    for (const char* absent : {"[Date]", "[Subject]", "[Writer]", "[Time]"}) {
        for (const TRecordedText& t : device.Engine.Texts) {
            EXPECT_FALSE(t.Text.startsWith(QLatin1String(absent))) << t.Text.toStdString();
        }
    }
}

TEST_F(PrintTest, PagesAreStretchedOntoTheDeviceAreaAndMovedByTheCaller)
{
    TVRKFile record;
    record.Header.Date1 = {1900, 1, 1, 0, 0, 0};
    FillOnePoint(record, 40);  // 39 overlap entries: 2 pages
    const TPrintDocument document(record, 1, 40);

    // Page 2 shown in a 1000 x 1414 area: page 1's header lies one area height above it.
    TRecordingDevice device(1000, 1414);
    QPainter painter(&device);
    painter.translate(0, -1414);
    EXPECT_EQ(document.DrawPage(painter, 1000, 1414), 2);
    // The mapping is undone afterwards.
    EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(0, -1414));
    painter.end();

    const auto komi = std::find_if(
        device.Engine.Texts.begin(), device.Engine.Texts.end(),
        [](const TRecordedText& t) { return t.Text.startsWith(QStringLiteral("[Komi] ")); });
    ASSERT_NE(komi, device.Engine.Texts.end());
    // A record that does not know its date shows none: the komi heads the right column.
    EXPECT_NEAR(komi->TopLeft.x(), 2550 * 1000.0 / 5000, 0.5);
    EXPECT_NEAR(komi->TopLeft.y(), 100 * 1414.0 / 7070 - 1414, 0.5);
    // The last overlap entry (move 40) is drawn on page 2, inside the area.
    const auto forty = device.Engine.Find(QStringLiteral("40"));
    ASSERT_EQ(forty.size(), 1u);
    EXPECT_GT(forty[0].TopLeft.y(), 0);
    EXPECT_LT(forty[0].TopLeft.y(), 1414);
}

class PreviewTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        auto prompter = std::make_unique<TScriptedPrompter>();
        prompter_ = prompter.get();
        SetPrompter(std::move(prompter));
    }
    void TearDown() override { SetPrompter(nullptr); }

    // Paints the client area as the window system would.
    static void Paint(TFormPreview& form) { form.PageArea()->grab(); }

    TScriptedPrompter* prompter_ = nullptr;
};

TEST_F(PreviewTest, CaptionAndPageCycleThroughThePages)
{
    TVRKFile record;
    FillOnePoint(record, 200);
    TFormPreview form;
    form.PreparePreview(record, 1, 200);
    EXPECT_EQ(form.FigureCaption(), QStringLiteral("(1-200)"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview"));

    // The client area has the proportions of the printer's page.
    const QRectF page = form.Printer().pageRect(QPrinter::DevicePixel);
    const QSize area = form.PageArea()->size();
    EXPECT_NEAR(double(area.width()) / area.height(), page.width() / page.height(), 0.01);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer: PDF output on an A4 portrait page (595 x 842 points, margins of 10
        // points), and still a preview.
        EXPECT_EQ(form.Printer().outputFormat(), QPrinter::PdfFormat);
        EXPECT_NEAR(double(area.width()) / area.height(), 575.3 / 821.9, 0.01);
    }

    Paint(form);
    EXPECT_EQ(form.PageCount(), 3);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview (1/3)"));
    EXPECT_TRUE(form.mnPage->isEnabled());
    for (const char* expected : {"Preview (2/3)", "Preview (3/3)", "Preview (1/3)",
                                 "Preview (2/3)"}) {
        form.mnPage->trigger();
        Paint(form);
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(expected));
    }
    EXPECT_EQ(form.CurrentPage(), 1);
}

TEST_F(PreviewTest, PagesGoBackAndForthAndTheZoomFitsThePageItsWidthOrItsSize)
{
    TVRKFile record;
    FillOnePoint(record, 200);
    TFormPreview form;
    form.PreparePreview(record, 1, 200);
    EXPECT_EQ(form.lbPage->text(), "Page 1 of 3") << "known before the first paint";
    EXPECT_EQ(form.mnPrevPage->shortcut(), QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(form.mnPage->shortcut(), QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(form.mnFirstPage->shortcut(), QKeySequence(Qt::Key_Home));
    EXPECT_EQ(form.mnLastPage->shortcut(), QKeySequence(Qt::Key_End));

    const struct {
        QAction* Entry;
        int Page;  // shown afterwards, from 0
        bool Back, Forward;
    } steps[] = {
        {form.mnLastPage, 2, true, false},  {form.mnPrevPage, 1, true, true},
        {form.mnPrevPage, 0, false, true},  {form.mnPage, 1, true, true},
        {form.mnFirstPage, 0, false, true},
    };
    for (const auto& s : steps) {
        s.Entry->trigger();
        Paint(form);
        EXPECT_EQ(form.CurrentPage(), s.Page) << s.Entry->objectName().toStdString();
        EXPECT_EQ(form.lbPage->text(), QStringLiteral("Page %1 of 3").arg(s.Page + 1));
        EXPECT_EQ(form.mnPrevPage->isEnabled(), s.Back);
        EXPECT_EQ(form.mnFirstPage->isEnabled(), s.Back);
        EXPECT_EQ(form.mnLastPage->isEnabled(), s.Forward);
    }

    // The zoom: the whole page in the window, its width, or its printed size.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* scroll = form.findChild<QAbstractScrollArea*>("PageScroll");
    ASSERT_NE(scroll, nullptr);
    const double ratio = double(form.PageArea()->width()) / form.PageArea()->height();
    // A window made wider than the page: fitting the width makes the page taller than it.
    form.resize(form.width() * 2, form.height());
    QCoreApplication::processEvents();
    const QSize room = scroll->maximumViewportSize();
    EXPECT_NEAR(form.PageArea()->height(), room.height(), 1) << "still the whole page";
    form.mnFitWidth->trigger();
    EXPECT_GT(form.PageArea()->height(), room.height());
    EXPECT_NEAR(form.PageArea()->width(),
                room.width() - scroll->verticalScrollBar()->sizeHint().width(), 1);
    form.mnActualSize->trigger();
    const QRectF mm = form.Printer().pageRect(QPrinter::Millimeter);
    EXPECT_NEAR(form.PageArea()->width(), mm.width() / 25.4 * form.screen()->logicalDotsPerInch(),
                1);
    form.mnFitPage->trigger();
    EXPECT_TRUE(form.mnFitPage->isChecked());
    EXPECT_FALSE(form.mnActualSize->isChecked());
    EXPECT_LE(form.PageArea()->height(), room.height());
    EXPECT_LE(form.PageArea()->width(), room.width());
    EXPECT_NEAR(double(form.PageArea()->width()) / form.PageArea()->height(), ratio, 0.01);
}

TEST_F(PreviewTest, ARecordWithoutMovesHasOnePageAndNoPageCommand)
{
    TVRKFile record;
    TFormPreview form;
    form.PreparePreview(record, 1, 0);
    Paint(form);
    EXPECT_EQ(form.FigureCaption(), QStringLiteral("(1-0)"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview (1/1)"));
    EXPECT_FALSE(form.mnPage->isEnabled());
    form.mnPage->trigger();  // disabled: nothing happens
    EXPECT_EQ(form.CurrentPage(), 0);
}

TEST_F(PreviewTest, ACutOverlapListIsSaidInTheCaptionOfEveryPage)
{
    TVRKFile record;
    FillOnePoint(record, MaxOverlapEntries + 11);  // the first on the board, 10 left out
    TFormPreview form;
    form.PreparePreview(record, 1, MaxOverlapEntries + 11);
    ASSERT_NE(form.Document(), nullptr);
    EXPECT_EQ(form.Document()->LeftOut(), 10);
    const int pages = form.Document()->PageCount();
    const QString note = QStringLiteral(" - 10 more moves on taken points are not listed");
    Paint(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview (1/%1)").arg(pages) + note);
    form.mnPage->trigger();
    Paint(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview (2/%1)").arg(pages) + note);
}

TEST_F(PreviewTest, PrintWritesEveryPageAndClosesThePreview)
{
    QTemporaryDir dir;
    TVRKFile record;
    FillOnePoint(record, 200);
    const struct {
        bool Confirm;
        QString File;
        bool Written;
        const char* Asked;  // what the user saw after the print dialog
    } cases[] = {
        {false, dir.filePath("cancelled.pdf"), false, nullptr},
        {true, dir.filePath("printed.pdf"), true, nullptr},
        {true, dir.filePath("no-such-folder/printed.pdf"), false, "error: Cannot write"},
    };
    for (const auto& c : cases) {
        prompter_->Asked.clear();
        prompter_->Confirmations = {c.Confirm};
        TFormPreview form;
        form.PreparePreview(record, 1, 200);
        form.Printer().setOutputFormat(QPrinter::PdfFormat);
        form.Printer().setOutputFileName(c.File);
        form.mnPrinter->trigger();

        ASSERT_GE(prompter_->Asked.size(), 1);
        EXPECT_EQ(prompter_->Asked[0], QStringLiteral("print dialog"));
        if (c.Asked) {
            ASSERT_EQ(prompter_->Asked.size(), 2);
            EXPECT_TRUE(prompter_->Asked[1].startsWith(QString::fromLatin1(c.Asked)))
                << prompter_->Asked[1].toStdString();
        } else {
            EXPECT_EQ(prompter_->Asked.size(), 1);
        }
        EXPECT_EQ(form.result() == QDialog::Accepted, c.Written) << c.File.toStdString();
        EXPECT_FALSE(form.pnlPrinting->isVisibleTo(form.PageArea()));
        QFile pdf(c.File);
        EXPECT_EQ(pdf.exists(), c.Written) << c.File.toStdString();
        if (c.Written) {
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            const QByteArray bytes = pdf.readAll();
            EXPECT_TRUE(bytes.startsWith("%PDF"));
            EXPECT_EQ(PdfPageCount(bytes), 3);
            EXPECT_EQ(form.Printer().pageLayout().orientation(), QPageLayout::Portrait);
        }
    }
}

// A PDF reaches its file through the programs' one writer: through a link to the file it
// names, keeping its mode; a FIFO is refused and left as it was.
TEST_F(PreviewTest, PrintToAFileKeepsLinksAndModesAndRefusesSpecialFiles)
{
    QTemporaryDir dir;
    TVRKFile record;
    FillOnePoint(record, 10);
    const QString real = dir.filePath(QStringLiteral("real.pdf"));
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    const QString fifo = dir.filePath(QStringLiteral("fifo.pdf"));
    QFile(real).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    for (const QString& target : {link, fifo}) {
        prompter_->Asked.clear();
        prompter_->Confirmations = {true};
        TFormPreview form;
        form.PreparePreview(record, 1, 10);
        form.Printer().setOutputFileName(target);
        form.mnPrinter->trigger();
        if (target == link) {
            EXPECT_EQ(prompter_->Asked.size(), 1);
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            QFile pdf(real);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
            struct stat st {};
            ::stat(QFile::encodeName(real).constData(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        } else {
            ASSERT_EQ(prompter_->Asked.size(), 2);
            EXPECT_EQ(prompter_->Asked[1],
                      QStringLiteral("error: Cannot write \"%1\": not a regular file.").arg(fifo));
            EXPECT_FALSE(QFileInfo(fifo).isFile());
        }
    }
}

TEST_F(PreviewTest, PrintOfTheMainWindowShowsTheBoardsMovesNotYetSaved)
{
    QTemporaryDir dir;
    TFormMain main(dir.path(), QString());
    ASSERT_TRUE(main.findChild<QAction*>(QStringLiteral("mnPrint"))->isEnabled());
    // Moves on the board that the record does not have yet.
    main.Board()->MoveList().SetMove(1, MakeMove(4, 4, 1, 1, 0));
    main.Board()->MoveList().SetMove(2, MakeMove(16, 16, 2, 2, 0));
    main.Board()->MoveList().SetMove(3, MakeMove(4, 16, 1, 3, 0));
    ASSERT_EQ(main.GameFile().Moves.LastMoveno(), 0);

    QString caption;
    std::vector<int> numbers;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* preview = qobject_cast<TFormPreview*>(modal)) {
            caption = preview->FigureCaption();
            const TMngMove& position = preview->Document()->Figure().PrintPosition;
            for (auto [x, y] : {std::pair{4, 4}, {16, 16}, {4, 16}}) {
                numbers.push_back(position.GetCell(x, y).Moveno);
            }
        }
        if (modal != nullptr) {
            modal->close();
        }
    });
    main.findChild<QAction*>(QStringLiteral("mnPrint"))->trigger();

    EXPECT_EQ(caption, QStringLiteral("(1-3)"));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(main.GameFile().Moves.LastMoveno(), 3);
}

}  // namespace
