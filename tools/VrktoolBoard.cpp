// vrktool board and render: the position of a record at a move, as text and as a picture
// painted by the board view.
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <iostream>
#include <sstream>

#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "engine/Diagram.h"
#include "engine/MngMove.h"
#include "record/Figures.h"
#include "engine/PointNames.h"
#include "record/ShownOrientation.h"
#include "record/VrkFiles.h"
#include "tools/vrktool.h"

namespace {

const int DefaultRenderSize = 800;
const int MaxRenderSize = 10000;

struct TBoardArgs {
    std::string File;
    bool HasMove = false;
    int Move = 0;
    int Figure = 0;  // board --figure K: the K-th figure at the move; 0 the game
    int Size = DefaultRenderSize;
    bool Numbers = true;
    bool Coordinates = false;
    TCoordinateSystem System = TCoordinateSystem::Western;
    std::string Out;
};

int ParseNumber(const std::string& option, const std::string& text)
{
    int value = 0;
    if (!TryStrToInt(text, value)) {
        throw TUsageError("bad number for " + option + ": '" + text + "'");
    }
    return value;
}

// board takes FILE [--move N] [--figure K]; render also --size, --numbers, --no-numbers,
// --coordinates and -o OUT; both --coordinate-system.
TBoardArgs ParseArgs(const std::vector<std::string>& args, bool render)
{
    const char* command = render ? "render" : "board";
    TBoardArgs a;
    bool systemGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (TakeCoordinateSystemOption(args, i, a.System)) {
            systemGiven = true;
            continue;
        }
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw TUsageError(std::string(command) + ": " + arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--move") {
            a.HasMove = true;
            a.Move = ParseNumber(arg, value());
        } else if (!render && arg == "--figure") {
            a.Figure = ParseNumber(arg, value());
            if (a.Figure < 1) {
                throw TUsageError("board: --figure counts from 1");
            }
        } else if (render && arg == "--size") {
            a.Size = ParseNumber(arg, value());
            if (a.Size < 1 || a.Size > MaxRenderSize) {
                throw TUsageError("render: --size must be 1 to " + std::to_string(MaxRenderSize));
            }
        } else if (render && arg == "--numbers") {
            a.Numbers = true;
        } else if (render && arg == "--no-numbers") {
            a.Numbers = false;
        } else if (render && arg == "--coordinates") {
            a.Coordinates = true;
        } else if (render && arg == "-o") {
            a.Out = value();
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw TUsageError(std::string(command) + ": unknown option '" + arg + "'");
        } else if (a.File.empty()) {
            a.File = arg;
        } else {
            throw TUsageError(std::string(command) + ": unexpected argument '" + arg + "'");
        }
    }
    if (a.File.empty()) {
        throw TUsageError(std::string(command) + ": missing FILE");
    }
    if (render && a.Out.empty()) {
        throw TUsageError("render: missing -o OUT.png");
    }
    if (!systemGiven) {
        a.System = EditorCoordinateSystem();
    }
    return a;
}

int RunBoard(const std::vector<std::string>& args)
{
    const TBoardArgs a = ParseArgs(args, false);
    TVRKFile record;
    LoadForTool(a.File, record);

    // As the board view takes a record: its size limited to 2..19, then the moves.
    TMngMove cells;
    cells.SetSize(std::clamp(record.Header.Size, 2, MaxBoardSize));
    cells.Clear();
    TMoveList moves;
    moves.Assign(record.Moves);
    const int last = moves.LastMoveno();
    const int n = std::clamp(a.HasMove ? a.Move : last, 0, last);
    // The game's position with the markup of the move, as the editor shows it, or the
    // figure asked for.
    int nextTurn = NextTurnAfter(moves, n, false);
    std::string figureJson;
    const std::vector<TVRKFig*> figures = FiguresAt(record, n);
    if (a.Figure > static_cast<int>(figures.size())) {
        throw TToolFailure(a.File + ": move " + std::to_string(n) + " has " +
                           std::to_string(figures.size()) + " figures, no figure " +
                           std::to_string(a.Figure));
    }
    const TVRKFig* figure = a.Figure > 0 ? figures[a.Figure - 1] : nullptr;
    if (figure != nullptr && IsDiagram(*figure)) {
        ReplayDiagram(cells, moves, n, figure->Moves);
        if (figure->Moves.MoveCount() > 0) {
            nextTurn = NextTurnAfter(figure->Moves, figure->Moves.LastMoveno(), false);
        }
    } else if (figure == nullptr) {
        ReplayWithMarks(cells, record, moves, n);
    } else {
        cells.Replay(moves, n);
        ApplyMarkup(cells, figure->Moves);
    }
    if (figure != nullptr) {
        const TBoardArea area = FigureArea(*figure, cells.Size());
        const char* kind = IsDiagram(*figure)                       ? "diagram"
                           : KindOf(*figure) == TFigureKind::Markup ? "markup"
                                                                    : "text";
        figureJson = ", \"figure\": {\"ordinal\": " + std::to_string(a.Figure) +
                     ", \"id\": " + std::to_string(figure->Id) +
                     ", \"name\": " + JsonCp932(figure->Name) + ", \"kind\": \"" + kind +
                     "\", \"bounds\": [" + std::to_string(area.Left) + ", " +
                     std::to_string(area.Top) + ", " + std::to_string(area.Right) + ", " +
                     std::to_string(area.Bottom) + "]}";
    }
    // The rows as the editor shows the record without a turn of the user's: a record
    // imported from SGF stores its rows from the bottom and is shown flipped. Points are
    // named in the coordinate system chosen.
    ShowRecordOn(cells, record.Header, mapaNone, 0, a.System);

    const int size = cells.Size();
    std::ostringstream out;
    out << "{\"size\": " << size << ", \"move\": " << n << ", \"lastMoveno\": " << last
        << ", \"captures\": [" << cells.GetCaptured(1) << ", " << cells.GetCaptured(2)
        << "], \"nextTurn\": " << nextTurn << ", \"rows\": [";
    std::string labels;
    for (int vy = 1; vy <= size; ++vy) {
        std::string row;
        for (int vx = 1; vx <= size; ++vx) {
            int x = vx;
            int y = vy;
            cells.MapFromView(x, y);
            const TBoardCell c = cells.GetCell(x, y);
            row += c.Color >= 1 && c.Color <= 4 ? static_cast<char>('0' + c.Color) : '.';
            if (!c.Label.empty()) {
                labels += labels.empty() ? "" : ", ";
                labels += "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
                          ", \"point\": " + JsonString(PointName(cells, x, y)) +
                          ", \"label\": " + JsonCp932(c.Label) + "}";
            }
        }
        out << (vy > 1 ? ", " : "") << JsonString(row);
    }
    out << "], \"labels\": [" << labels << "]" << figureJson << "}\n";
    std::cout << out.str();
    return 0;
}

int RunRender(const std::vector<std::string>& args)
{
    const TBoardArgs a = ParseArgs(args, true);
    TVRKFile record;
    LoadForTool(a.File, record);

    // The editor's board as the main window sets it up.
    InstallFontSubstitutions();
    TGoBoard board;
    board.SetImageFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/bmp256/"));
    board.LangCode = "US";
    board.BackColor = TGoBoard::AutoBackColor;
    board.PrintCoordinate = a.Coordinates;
    board.Cells().PrintNumber = a.Numbers;
    board.SetBoardSize(record.Header.Size);
    ShowRecordOn(board.Cells(), record.Header, mapaNone, 0, a.System);
    // The game with the marks of the shown move, as the editor draws it.
    board.Replayer = [&record](TMngMove& cells, const TMoveList& list, int n) {
        ReplayWithMarks(cells, record, list, n);
    };
    board.MoveList().Assign(record.Moves);
    board.resize(a.Size, a.Size);
    board.GotoMoveno(a.HasMove ? a.Move : board.LastMoveno());

    QImage image(a.Size, a.Size, QImage::Format_RGB32);
    if (image.isNull()) {
        throw TToolFailure("cannot make a picture of " + std::to_string(a.Size) + " x " +
                           std::to_string(a.Size) + " pixels");
    }
    {
        QPainter painter(&image);
        board.PaintBoard(painter, QRegion(0, 0, a.Size, a.Size));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw TToolFailure("cannot write '" + a.Out + "': PNG encoding failed");
    }
    WriteFileAtomically(a.Out, std::string(png.constData(), static_cast<size_t>(png.size())));
    return 0;
}

const TRegisterCommand registerBoard(
    {"board",
     "board FILE [--move N] [--figure K] [--coordinate-system western|top-down] [--charset SET] "
     "[--game N]",
     false, RunBoard});
const TRegisterCommand registerRender(
    {"render",
     "render FILE [--move N] [--size PX] [--numbers | --no-numbers] [--coordinates] "
     "[--coordinate-system western|top-down] [--charset SET] [--game N] -o OUT.png",
     true, RunRender});

}  // namespace
