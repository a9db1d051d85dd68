#include "record/ShownOrientation.h"

#include "record/VrkFiles.h"

bool RowsFromBottom(const TVRKHeader& header)
{
    return header.CoordinateType == "QMT";
}

TMapMirror ShownMirror(const TVRKHeader& header, TMapAngle angle, TMapMirror userMirror)
{
    if (!RowsFromBottom(header)) {
        return userMirror;
    }
    // The view applies the turn first and the mirrors after it. A flip of the rows before a
    // quarter turn is a flip of the columns after it; before no turn or a half turn it stays
    // a flip of the rows.
    const bool quarter = angle == mapaLeft || angle == mapaRight;
    return userMirror ^ (quarter ? mapmHorizontal : mapmVertical);
}

TRowNumbering ShownRowNumbering(const TVRKHeader& header, TCoordinateSystem system)
{
    // Stored top down, the first stored row is the top row as shown; stored from the
    // bottom, it is the bottom row.
    const bool firstRowAtTop = !RowsFromBottom(header);
    const bool topIsOne = system == TCoordinateSystem::TopDown;
    return firstRowAtTop == topIsOne ? rnDown : rnUp;
}

void ShowRecordOn(TMngMove& position, const TVRKHeader& header, TMapAngle angle,
                  TMapMirror userMirror, TCoordinateSystem system)
{
    position.MapAngle = angle;
    position.MapMirror = ShownMirror(header, angle, userMirror);
    position.RowNumbering = ShownRowNumbering(header, system);
}
