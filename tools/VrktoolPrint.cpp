// vrktool print: the printed document of a record, as the print preview prints it, written
// to a PDF file.
#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <iostream>

#include "base/Version.h"
#include "board/Goboard.h"
#include "print/Prnpre.h"
#include "record/ShownOrientation.h"
#include "record/VrkFiles.h"
#include "tools/vrktool.h"

namespace {

struct TPrintArgs {
    std::string File;
    std::string Out;
    TCoordinateSystem System = TCoordinateSystem::Western;
};

TPrintArgs ParseArgs(const std::vector<std::string>& args)
{
    TPrintArgs a;
    bool systemGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (TakeCoordinateSystemOption(args, i, a.System)) {
            systemGiven = true;
            continue;
        }
        const std::string& arg = args[i];
        if (arg == "-o") {
            if (i + 1 >= args.size()) {
                throw TUsageError("print: -o needs a value");
            }
            a.Out = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw TUsageError("print: unknown option '" + arg + "'");
        } else if (a.File.empty()) {
            a.File = arg;
        } else {
            throw TUsageError("print: unexpected argument '" + arg + "'");
        }
    }
    if (a.File.empty()) {
        throw TUsageError("print: missing FILE");
    }
    if (a.Out.empty()) {
        a.Out = std::filesystem::path(a.File).replace_extension(".pdf").string();
    }
    if (!systemGiven) {
        a.System = EditorCoordinateSystem();
    }
    return a;
}

int RunPrint(const std::vector<std::string>& args)
{
    const TPrintArgs a = ParseArgs(args);
    TVRKFile record;
    LoadForTool(a.File, record);
    InstallFontSubstitutions();

    // The preview prints moves 1 to the last one of the record's list.
    TPrintDocument document(record, 1, record.Moves.LastMoveno());
    // Turned and named as the editor shows the record without a turn of the user's.
    TMngMove shown;
    ShowRecordOn(shown, record.Header, mapaNone, 0, a.System);
    document.SetOrientation(shown.MapAngle, shown.MapMirror, shown.RowNumbering);

    // The page of the print-to-PDF printer of a system without printers: A4 portrait with
    // margins of 10 points.
    QByteArray bytes;
    int pages = 0;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Point));
        writer.setTitle(document.FigureCaption());
        writer.setCreator(QStringLiteral("vrktool ") + QString::fromLatin1(VrkVersion));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw TToolFailure("cannot write '" + a.Out + "': the PDF could not be started");
        }
        pages = document.PrintPages(painter, writer);
        painter.end();
    }
    WriteFileAtomically(a.Out, std::string(bytes.constData(), bytes.size()));
    std::cout << pages << "\n";
    return 0;
}

const TRegisterCommand registerPrint(
    {"print", "print FILE [--coordinate-system western|top-down] [--charset SET] [--game N] [-o OUT.pdf]", true, RunPrint});

}  // namespace
