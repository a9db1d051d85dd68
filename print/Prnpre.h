#pragma once
// The printed document of a record and the preview window that shows and prints it. The
// document is one figure of a range of moves: page 1 starts with a block of game
// information and the figure's caption, then the board diagram; the overlap list under it
// runs onto further pages as it needs. One routine draws it for the screen, the printer
// and PDF files; only the device area differs.

#include <QDialog>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "print/PrintDiagrams.h"
#include "print/PrintFigure.h"

class QAction;
class QLabel;
class QMenuBar;
class QPagedPaintDevice;
class QPainter;
class QScrollArea;
class TVRKFile;

// A time in minutes as text: "45 minutes", "2 hours", "1:30".
std::string MinutesText(int minutes);

// One field of the header block of page 1: "[Label] value" in UTF-8, its column (0 left,
// 1 right) and its row in that column (from 0).
struct THeaderField {
    std::string Text;
    int Column;
    int Row;
};
// The fields of the header block that have a value, in order: on the left the subject,
// White, Black, the result and the writer; on the right the date, the place, the time and
// the komi. An empty value (an unknown date or time, no writer, no place, a new record's
// placeholder title) leaves its field out, and the fields below it move up.
std::vector<THeaderField> HeaderFields(const TVRKFile& record);
// The texts of HeaderFields, in their order.
std::vector<std::string> HeaderLines(const TVRKFile& record);
// The room of a field on the page, in logical units: its column's width, or the whole
// width for a left field whose row has nothing on the right.
QRect HeaderFieldArea(const std::vector<THeaderField>& fields, const THeaderField& field);

// The document of a record: its figure, caption and pages.
class TPrintDocument {
public:
    // Copies the record's moves and builds the figure of moves firstMove to lastMove on a
    // board of the header's size (limited to 2..19). The record must outlive the document.
    TPrintDocument(const TVRKFile& record, int firstMove, int lastMove);

    const TVRKFile& Record() const { return record_; }
    const TPrintFigure& Figure() const { return figure_; }
    const TPrintDiagrams& Diagrams() const { return diagrams_; }
    // A score graph after the game figure, before the diagrams.
    void SetScoreGraph(const TPrintScoreGraph& graph) { diagrams_.SetScoreGraph(graph); }
    // Turns the printed board and numbers its rows as the screen shows it (the default: as
    // stored, rows numbered from the top); the overlap list names its points alike.
    void SetOrientation(TMapAngle angle, TMapMirror mirror, TRowNumbering rows);
    // "(first-last)"; also the title of a print job.
    const QString& FigureCaption() const { return caption_; }

    // Draws the whole document, the logical page (5000 x 7070) mapped onto width x height
    // device pixels under the painter's current transform, which the caller may have moved
    // to show a later page. Returns the page count.
    int DrawPage(QPainter& painter, int width, int height) const;
    // The same for what lies on one page (counted from 0) only; the caller moves the
    // painter to that page as for the whole document. Costs that page's entries only.
    int DrawPage(QPainter& painter, int width, int height, int page) const;
    // The page count, without drawing.
    int PageCount() const { return diagrams_.PageCount(overlap_.PageCount); }
    // Moves on taken points beyond the overlap list's limit, left out of the print.
    int LeftOut() const { return overlap_.LeftOut; }
    // The overlap list as printed: its entries and their places.
    const TOverlapLayout& Overlap() const { return overlap_; }

    // Draws every page onto a paged device (a printer or a PDF writer) that painter has
    // begun: each page fills the top-left nine tenths of the device's page area.
    // Returns the page count.
    int PrintPages(QPainter& painter, QPagedPaintDevice& device) const;

private:
    const TVRKFile& record_;
    TPrintFigure figure_;
    TOverlapLayout overlap_;  // laid out once, for every page drawn
    TPrintDiagrams diagrams_;  // the record's diagrams, after the game figure
    QString caption_;

    // Draws page (from 0), or every page when page is negative.
    int Draw(QPainter& painter, int width, int height, int page) const;
};

// The preview window: shows the document one page at a time, stretched over its client
// area, turns pages with "Page" and prints with "Print".
class TFormPreview : public QDialog {
    Q_OBJECT

public:
    explicit TFormPreview(QWidget* parent = nullptr);
    ~TFormPreview() override;

    // The turn, mirrors and row numbers of the printed board, for the next PreparePreview.
    void SetOrientation(TMapAngle angle, TMapMirror mirror, TRowNumbering rows);
    // A score graph for the next PreparePreview, printed after the game figure.
    void SetScoreGraph(const TPrintScoreGraph& graph) { graph_ = graph; }
    // Prepares the preview of moves firstMove to lastMove of record and shows it modally.
    void ShowPreview(const TVRKFile& record, int firstMove, int lastMove);
    // What ShowPreview does before it shows the window: sizes it to the printer's page
    // proportions and builds the document.
    void PreparePreview(const TVRKFile& record, int firstMove, int lastMove);

    int DrawPage(QPainter& painter, int width, int height) const;
    // Prints every page on Printer(); false with the reason in error when the printer
    // fails.
    bool PrintDocument(QString& error);

    QString FigureCaption() const;
    // The document shown; none before PreparePreview and after ShowPreview.
    const TPrintDocument* Document() const { return document_.get(); }
    int PageCount() const { return pageCount_; }
    int CurrentPage() const { return currentPage_; }
    // The printer of this preview: the system's default one, or PDF output when the system
    // has none.
    QPrinter& Printer() { return *printer_; }
    // The client area where the page is shown.
    QWidget* PageArea() const { return pageArea_; }

    QMenuBar* MainMenu1 = nullptr;
    QAction* mnPrinter = nullptr;
    QAction* mnPage = nullptr;
    QLabel* pnlPrinting = nullptr;

    // Paints the current page on the client area (called on every paint of it).
    void FormPaint(QPainter& painter);
    void mnPageClick();
    void mnPrinterClick();

    // Navigation and zoom (PrnpreView.cpp): the "Go" menu (previous page, first, last; the
    // next page is "Page"), the "Zoom" menu and "Page n of m" in the menu bar's corner.
    enum TZoom { zmFitPage, zmFitWidth, zmActualSize };
    QAction* mnPrevPage = nullptr;
    QAction* mnFirstPage = nullptr;
    QAction* mnLastPage = nullptr;
    QAction* mnFitPage = nullptr;
    QAction* mnFitWidth = nullptr;
    QAction* mnActualSize = nullptr;
    QLabel* lbPage = nullptr;
    // Shows page (from 0), kept within the document; no wrapping.
    void GotoPage(int page);
    void SetZoom(TZoom zoom);
    TZoom Zoom() const { return zoom_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateNavigation();
    // The page area's size for the zoom and the room the window gives it.
    void LayoutPage();
    // The navigation entries and "Page n of m" for the current page and count.
    void UpdateNavigation();

    std::unique_ptr<QPrinter> printer_;
    QScrollArea* scroll_ = nullptr;
    TZoom zoom_ = zmFitPage;
    std::unique_ptr<TPrintDocument> document_;
    QWidget* pageArea_ = nullptr;
    int pageCount_ = 0;
    int currentPage_ = 0;
    TMapAngle angle_ = mapaNone;
    TMapMirror mirror_ = 0;
    TRowNumbering rows_ = rnDown;
    TPrintScoreGraph graph_;
};
