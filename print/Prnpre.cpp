#include "print/Prnpre.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>

#include "base/FileWriter.h"
#include "prompt/Prompter.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"

namespace {

const QString HeaderFontFamily = QStringLiteral("Courier New");
constexpr int HeaderFontHeight = 140;
// The figure starts under the header block and the caption centred at y 800.
constexpr int FigureTop = HeaderFontHeight + 800;

// The header block: two columns of fields, rows 140 units apart from y 100; a field too
// long for its room is drawn smaller, down to SmallestHeaderFont, and cut with an ellipsis
// beyond that.
constexpr int HeaderTop = 100;
constexpr int HeaderRowPitch = 140;
constexpr int HeaderLeftX = 150;
constexpr int HeaderRightX = 2550;
constexpr int HeaderRight = 4850;
constexpr int HeaderGap = 100;  // between a left field and the right column
constexpr int SmallestHeaderFont = 84;

// Draws text in area (logical units): in the header font when it fits, smaller when it
// does not, cut at the end when even the smallest size is too wide. Every size stands on
// the baseline of the full-size font.
void DrawHeaderField(QPainter& painter, const QRect& area, QString text)
{
    const QFont full = CellHeightFont(HeaderFontFamily, HeaderFontHeight, false);
    QFont font = full;
    const double width = QFontMetricsF(full).horizontalAdvance(text);
    if (width > area.width()) {
        const int height = std::max(
            SmallestHeaderFont, static_cast<int>(HeaderFontHeight * area.width() / width));
        font = CellHeightFont(HeaderFontFamily, height, false);
        text = QFontMetricsF(font).elidedText(text, Qt::ElideRight, area.width());
    }
    painter.setFont(font);
    painter.drawText(QPointF(area.left(), area.top() + QFontMetricsF(full).ascent()), text);
}

// The proportions of an A4 portrait page, for a system without a printer.
constexpr double A4Width = 210.0;
constexpr double A4Height = 297.0;

constexpr int PanelWidth = 161;
constexpr int PanelHeight = 33;

// The client area of the preview: every paint of it draws the document.
class TPreviewPage : public QWidget {
public:
    explicit TPreviewPage(TFormPreview* form) : QWidget(form), form_(form)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        form_->FormPaint(painter);
    }

private:
    TFormPreview* form_;
};

// A text of the preview window (marked with QT_TRANSLATE_NOOP), translated.
QString Tr(const char* text)
{
    return QCoreApplication::translate("TFormPreview", text);
}

// What went wrong when a printer would not print, as the user can act on it.
QString PrinterFailure(const QPrinter& printer)
{
    const QString name = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat || !name.isEmpty()) {
        if (name.isEmpty()) {
            return Tr(
                QT_TRANSLATE_NOOP("TFormPreview", "Cannot print: no output file was chosen."));
        }
        const QFileInfo file(name);
        const QFileInfo folder(file.absolutePath());
        QString reason = Tr(QT_TRANSLATE_NOOP("TFormPreview", "the file could not be written"));
        if (!folder.exists()) {
            reason = Tr(QT_TRANSLATE_NOOP("TFormPreview", "the folder does not exist"));
        } else if (file.exists() ? !file.isWritable() : !folder.isWritable()) {
            reason = Tr(QT_TRANSLATE_NOOP("TFormPreview", "permission denied"));
        }
        return Tr(QT_TRANSLATE_NOOP("TFormPreview", "Cannot write \"%1\": %2."))
            .arg(QDir::toNativeSeparators(name), reason);
    }
    return Tr(QT_TRANSLATE_NOOP("TFormPreview",
                                "Cannot print on \"%1\": the printer did not accept the job."))
        .arg(printer.printerName());
}

// The page area of the printer in device pixels; A4 proportions when it reports none.
QSizeF PrintablePage(const QPrinter& printer)
{
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    if (page.width() > 0 && page.height() > 0) {
        return page.size();
    }
    return QSizeF(A4Width, A4Height);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Texts of the page.

std::string MinutesText(int minutes)
{
    if (minutes < 60) {
        return Format("%d minutes", minutes);
    }
    if (minutes % 60 == 0) {
        return Format("%d hours", minutes / 60);
    }
    return Format("%d:%d", minutes / 60, minutes % 60);
}

std::vector<THeaderField> HeaderFields(const TVRKFile& record)
{
    const TVRKHeader& h = record.Header;
    const TPlayer& white = h.Players[2];
    const TPlayer& black = h.Players[1];
    const std::string date = IsUnknownDate(h.Date1)
                                 ? std::string()
                                 : Format("%04d-%d-%d", h.Date1.Year, h.Date1.Month, h.Date1.Day);
    const std::string subject = Trim(h.TitleOrder + h.Title + h.SubTitle);
    // The game information of SGF files, where it is given.
    const TGameInfo& info = h.GameInfo;
    const std::string event = Trim(info.Event + " " + info.Round);
    const std::string clock =
        Trim(info.TimeLimit.empty() ? info.Overtime : info.TimeLimit + "s " + info.Overtime);
    // Label, value (CP932), column: the players and the game on the left, when, where and
    // on what terms on the right.
    const struct {
        const char* Label;
        std::string Value;
        int Column;
    } fields[] = {
        {"[Subject] ", IsPlaceholderTitle(subject) ? std::string() : subject, 0},
        {"[White]  ", Trim(white.Name + " " + white.Rank), 0},
        {"[Black]  ", Trim(black.Name + " " + black.Rank), 0},
        {"[Result] ", Trim(record.ResultText()), 0},
        {"[Writer] ", Trim(h.Writer), 0},
        {"[Event] ", event, 0},
        {"[Date] ", date, 1},
        {"[Place] ", Trim(h.Place), 1},
        // No time setting is known as 0 minutes.
        {"[Time]  ", h.Times[1].Minutes > 0 ? MinutesText(h.Times[1].Minutes) : std::string(), 1},
        {"[Komi] ", record.KomiText(), 1},
        {"[Rules] ", Trim(info.Rules), 1},
        {"[Clock] ", clock, 1},
    };
    std::vector<THeaderField> out;
    int rows[2] = {0, 0};
    for (const auto& f : fields) {
        if (f.Value.empty()) {
            continue;
        }
        out.push_back({f.Label + Cp932ToUtf8(f.Value), f.Column, rows[f.Column]++});
    }
    return out;
}

std::vector<std::string> HeaderLines(const TVRKFile& record)
{
    std::vector<std::string> lines;
    for (const THeaderField& f : HeaderFields(record)) {
        lines.push_back(f.Text);
    }
    return lines;
}

QRect HeaderFieldArea(const std::vector<THeaderField>& fields, const THeaderField& field)
{
    const int top = HeaderTop + field.Row * HeaderRowPitch;
    if (field.Column == 1) {
        return QRect(HeaderRightX, top, HeaderRight - HeaderRightX, HeaderFontHeight);
    }
    // A left field whose row has nothing on the right may use the whole width.
    const bool alone = std::none_of(fields.begin(), fields.end(), [&](const THeaderField& f) {
        return f.Column == 1 && f.Row == field.Row;
    });
    const int right = alone ? HeaderRight : HeaderRightX - HeaderGap;
    return QRect(HeaderLeftX, top, right - HeaderLeftX, HeaderFontHeight);
}

// ---------------------------------------------------------------------------------------
// The document.

TPrintDocument::TPrintDocument(const TVRKFile& record, int firstMove, int lastMove)
    : record_(record), figure_(record.Header.Size), diagrams_(record)
{
    figure_.MoveCopy.Assign(record.Moves);
    figure_.BuildFigure(firstMove, lastMove);
    // The marks of the figure's last move, as the screen shows them on the game there.
    for (const TVRKFig* f : FiguresAt(record, lastMove)) {
        if (!IsDiagram(*f)) {
            ApplyMarkup(figure_.PrintPosition, f->Moves);
        }
    }
    overlap_ = figure_.LayoutOverlap(FigureTop);
    caption_ = QStringLiteral("(%1-%2)").arg(firstMove).arg(lastMove);
}

void TPrintDocument::SetOrientation(TMapAngle angle, TMapMirror mirror, TRowNumbering rows)
{
    figure_.PrintPosition.MapAngle = angle;
    figure_.PrintPosition.MapMirror = mirror;
    figure_.PrintPosition.RowNumbering = rows;
    diagrams_.SetOrientation(angle, mirror, rows);
    // The overlap list names points as the labels do.
    overlap_ = figure_.LayoutOverlap(FigureTop);
}

int TPrintDocument::DrawPage(QPainter& painter, int width, int height) const
{
    return Draw(painter, width, height, -1);
}

int TPrintDocument::DrawPage(QPainter& painter, int width, int height, int page) const
{
    return Draw(painter, width, height, std::max(0, page));
}

int TPrintDocument::Draw(QPainter& painter, int width, int height, int page) const
{
    painter.save();
    // Logical units first scaled onto the device area, then moved as the caller set.
    const QTransform transform = QTransform::fromScale(static_cast<double>(width) / PageWidth,
                                                       static_cast<double>(height) / PageHeight);
    painter.setWorldTransform(transform * painter.worldTransform());

    if (page <= 0) {
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::TransparentMode);
        const std::vector<THeaderField> fields = HeaderFields(record_);
        for (const THeaderField& f : fields) {
            DrawHeaderField(painter, HeaderFieldArea(fields, f), QString::fromStdString(f.Text));
        }
        painter.setFont(CellHeightFont(HeaderFontFamily, HeaderFontHeight, false));
        DrawCentred(painter, 2500, 800, caption_);
    }

    if (page < 0) {
        for (int p = 1; p <= overlap_.PageCount; ++p) {
            figure_.DrawFigurePage(painter, FigureTop, overlap_, p);
        }
    } else if (page < overlap_.PageCount) {
        figure_.DrawFigurePage(painter, FigureTop, overlap_, page + 1);
    }
    // The diagrams follow on the pages after the game figure.
    const int pages = diagrams_.Draw(painter, overlap_.PageCount, page);
    painter.restore();
    return pages;
}

int TPrintDocument::PrintPages(QPainter& painter, QPagedPaintDevice& device) const
{
    // Each page fills the top-left nine tenths of the page area, as drawn vectors.
    const int width = static_cast<int>(0.9 * device.width());
    const int height = static_cast<int>(0.9 * device.height());
    int pages = 1;
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            device.newPage();
        }
        painter.save();
        painter.setClipRect(QRect(0, 0, width, height));
        painter.translate(0, -i * height);
        pages = DrawPage(painter, width, height, i);
        painter.restore();
    }
    return pages;
}

// ---------------------------------------------------------------------------------------
// The preview window.

TFormPreview::TFormPreview(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    InstallFontSubstitutions();
    setWindowTitle(tr("Preview"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    mnPrinter = MainMenu1->addAction(tr("&Print"));
    mnPrinter->setObjectName(QStringLiteral("mnPrinter"));
    mnPrinter->setShortcut(QKeySequence::Print);
    mnPage = MainMenu1->addAction(tr("Pa&ge"));
    mnPage->setObjectName(QStringLiteral("mnPage"));
    mnPage->setShortcut(QKeySequence(Qt::Key_PageDown));
    mnPage->setEnabled(false);
    layout->setMenuBar(MainMenu1);
    connect(mnPrinter, &QAction::triggered, this, &TFormPreview::mnPrinterClick);
    connect(mnPage, &QAction::triggered, this, &TFormPreview::mnPageClick);

    pageArea_ = new TPreviewPage(this);
    CreateNavigation();

    pnlPrinting = new QLabel(tr("Printing..."), pageArea_);
    pnlPrinting->setObjectName(QStringLiteral("pnlPrinting"));
    pnlPrinting->setFixedSize(PanelWidth, PanelHeight);
    pnlPrinting->setAlignment(Qt::AlignCenter);
    pnlPrinting->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlPrinting->setAutoFillBackground(true);
    QFont panelFont(QStringLiteral("Courier New"));
    panelFont.setBold(true);
    panelFont.setPixelSize(16);
    pnlPrinting->setFont(panelFont);
    QPalette palette = pnlPrinting->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    pnlPrinting->setPalette(palette);
    pnlPrinting->hide();

    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
}

TFormPreview::~TFormPreview() = default;

void TFormPreview::PreparePreview(const TVRKFile& record, int firstMove, int lastMove)
{
    // Without a printer the system offers PDF output; give it a file name to start from.
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
        QString name = QString::fromStdString(record.FileName);
        if (name.isEmpty()) {
            name = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                       .filePath(QStringLiteral("record.pdf"));
        } else {
            const QFileInfo info(name);
            name = info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
        }
        printer_->setOutputFileName(name);
    }

    // The window takes nine tenths of the screen's height, its client area the proportions
    // of the printer's page.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int outerHeight = static_cast<int>(0.9 * available.height());
    const int decoration = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int clientHeight =
        std::max(100, outerHeight - decoration - MainMenu1->sizeHint().height());
    const QSizeF page = PrintablePage(*printer_);
    const int clientWidth = static_cast<int>(page.width() * clientHeight / page.height());
    // The whole page fits at first; the window may then be resized and the page zoomed.
    zoom_ = zmFitPage;
    pageArea_->setFixedSize(clientWidth, clientHeight);
    resize(clientWidth, clientHeight + MainMenu1->sizeHint().height());
    move(available.center() - rect().center());

    document_ = std::make_unique<TPrintDocument>(record, firstMove, lastMove);
    document_->SetOrientation(angle_, mirror_, rows_);
    document_->SetScoreGraph(graph_);
    currentPage_ = 0;
    // The page count before the first paint, so that the last page can be asked for.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    pageCount_ = document_->DrawPage(painter, 1, 1);
    painter.end();
    UpdateNavigation();
}

void TFormPreview::SetOrientation(TMapAngle angle, TMapMirror mirror, TRowNumbering rows)
{
    angle_ = angle;
    mirror_ = mirror;
    rows_ = rows;
}

void TFormPreview::ShowPreview(const TVRKFile& record, int firstMove, int lastMove)
{
    PreparePreview(record, firstMove, lastMove);
    exec();
    document_.reset();
}

int TFormPreview::DrawPage(QPainter& painter, int width, int height) const
{
    return document_ ? document_->DrawPage(painter, width, height) : 1;
}

QString TFormPreview::FigureCaption() const
{
    return document_ ? document_->FigureCaption() : QString();
}

void TFormPreview::FormPaint(QPainter& painter)
{
    const int width = pageArea_->width();
    const int height = pageArea_->height();
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    if (!document_) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(0, -currentPage_ * height);
    pageCount_ = document_->DrawPage(painter, width, height, currentPage_);
    QString title = tr("Preview (%1/%2)").arg(currentPage_ + 1).arg(pageCount_);
    if (document_->LeftOut() > 0) {
        // The note stands on the last page only; the caption says it on every page.
        title += QStringLiteral(" - ") + QString::fromStdString(LeftOutText(document_->LeftOut()));
    }
    setWindowTitle(title);
    mnPage->setEnabled(pageCount_ > 1);
    UpdateNavigation();
}

void TFormPreview::mnPageClick()
{
    if (pageCount_ < 1) {
        return;
    }
    currentPage_ = (currentPage_ + 1) % pageCount_;
    pageArea_->update();
    UpdateNavigation();
}

void TFormPreview::mnPrinterClick()
{
    if (!document_ || !Prompter().RunPrintDialog(this, *printer_)) {
        return;
    }
    pnlPrinting->move((pageArea_->width() - pnlPrinting->width()) / 2,
                      (pageArea_->height() - pnlPrinting->height()) / 2);
    pnlPrinting->show();
    pnlPrinting->raise();
    pageArea_->repaint();

    QString error;
    const bool printed = PrintDocument(error);
    pnlPrinting->hide();
    if (!printed) {
        Prompter().ShowError(this, error);
        return;
    }
    accept();
}

bool TFormPreview::PrintDocument(QString& error)
{
    if (!document_) {
        return false;
    }
    // Portrait before the page is measured, so that the drawing fits the page it lands on.
    printer_->setPageOrientation(QPageLayout::Portrait);
    printer_->setDocName(document_->FigureCaption());

    // A PDF is drawn into a private staging folder and then written to the chosen name by
    // the programs' one writer, as every other output: the old file stays whole on
    // failure, and links, modes and special files are handled alike.
    const QString target = printer_->outputFileName();
    QTemporaryDir staging;
    const bool staged = !target.isEmpty() && staging.isValid();
    const QString stagedName = staging.filePath(QStringLiteral("print.pdf"));
    if (staged) {
        printer_->setOutputFileName(stagedName);
    }
    QPainter painter;
    bool drawn = painter.begin(printer_.get());
    if (drawn) {
        document_->PrintPages(painter, *printer_);
        drawn = painter.end() && printer_->printerState() != QPrinter::Error;
    }
    if (staged) {
        printer_->setOutputFileName(target);
    }
    QFile pdf(stagedName);
    if (!drawn || (staged && !pdf.open(QIODevice::ReadOnly))) {
        error = PrinterFailure(*printer_);
        return false;
    }
    if (staged) {
        try {
            WriteFileSafely(QFile::encodeName(target).toStdString(), pdf.readAll().toStdString());
        } catch (const TWriteError& e) {
            error = QStringLiteral("Cannot write \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(target),
                             QString::fromLocal8Bit(e.Reason().c_str()));
            return false;
        }
    }
    return true;
}
